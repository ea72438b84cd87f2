#include "analysis/ui/analysis_ui.h"

#include "analysis/pwi_analysis.h"
#include "analysis/ui/frmSpec.h"
#include "analysis/ui/frmZoneDisplayX.h"
#include "analysis/ui/pwi_panel.h"
#include "analysis/ui/temp_zone_panel.h"
#include "analysis/ui/zone_lines.h"
#include "graph/ui/graph_ui.h"
#include "model/app_state.h"
#include "model/spec_record.h"
#include "platform/dialogs.h"
#include "platform/numeric.h"
#include "platform/ui/palette_qt.h"
#include "platform/ui/panel_widgets.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/window_rules.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using ui::setTextColor;
using ui::textColor;

AnalysisUi::AnalysisUi(AppState& state, GraphUi& graph, QWidget* parent)
    : QObject(parent), ssframePWI(new PwiPanel(parent)), ssframeTempZone(new TempZonePanel(parent)),
      OptPWIRef(ssframePWI->OptPWIRef), s_(state), graph_(graph) {
    connect(ssframePWI, &PwiPanel::referenceChosen, this, &AnalysisUi::OptPWIRef_Click);
    connect(ssframeTempZone, &TempZonePanel::runClicked, this, &AnalysisUi::SSCommand7_Click);
    // A limit box entered (Enter, or leaving the box) counts at once.
    for (const auto* boxes : {&ssframeTempZone->txtTempA, &ssframeTempZone->txtTempB})
        for (QLineEdit* box : *boxes)
            connect(box, &QLineEdit::editingFinished, this, [this] { TakeTypedZoneLimits(); });
    legendGreyed = [this](int ch) {
        if (ch < 1 || ch > 10 || !graph_.picLine[size_t(ch - 1)])
            return false;
        return graph_.picLine[size_t(ch - 1)]->BackColor ==
               QApplication::palette().color(QPalette::Button);
    };
}

frmSpec* AnalysisUi::specEditor() const {
    return editor_.data();
}

AnalysisUi::~AnalysisUi() = default;

// ---- Specification displays ------------------------------------------------------------

void AnalysisUi::FillPwiSpecTable() {
    if (const SpecRecord* p = SelectedSpec(s_))
        ssframePWI->showSpec(*p);
    ShowNoLimitsNotice();
}

void AnalysisUi::FillTempZoneRangeBoxes() {
    if (const SpecRecord* p = SelectedSpec(s_))
        ssframeTempZone->showRanges(*p);
    ShowNoLimitsNotice();
}

void AnalysisUi::ShowNoLimitsNotice() {
    // A fresh installation's pastes have no limits: the views say so and where to set them,
    // rather than show windows of 0~0.
    const QString notice = NoLimitsNotice(s_);
    ssframeTempZone->showNotice(notice);
    ssframePWI->showNotice(notice);
}

void AnalysisUi::RefreshPwiSpecTable() {
    EraseZoneLimitLines();
    FillPwiSpecTable();
    ssframePWI->showZoneSetPoints(s_.Options);
}

void AnalysisUi::applyPasteSelection() {
    FillTempZoneRangeBoxes();
    CopySelectedSpecToOptions(s_);
    RefreshPwiSpecTable();
    ForgetPasteFigures();
}

void AnalysisUi::ForgetPasteFigures() {
    // PWI figures and verdicts were measured against the limits of the paste before: none stays
    // under the limits of another until it is worked out for them.
    ClearPwiTable();
    ClearPwiRecords();
    UnmarkMaxPwiCell();
    s_.Analysis.ShownMaxPwiItem = 0;
    s_.Analysis.ShownMaxPwiChannel = 0;
    if (s_.Tavo.Hooks.clearTavoPwiLabels)
        s_.Tavo.Hooks.clearTavoPwiLabels();
    ssframeTempZone->clearRows();
    if (limitsChanged)
        limitsChanged();
}

void AnalysisUi::cboSolderPaste_Click(int index) {
    if (index < 0 || index > 9)
        return;
    s_.Options.SolderPasteIdx = int16_t(index);
    applyPasteSelection();
    // An open editor follows the list, so it never edits another paste than the one judged.
    if (editor_)
        editor_->ShowSelectedSpec();
}

void AnalysisUi::ShowSpecEditor() {
    ShowSpecEditor(*qobject_cast<QWidget*>(parent())->window());
}

void AnalysisUi::ShowSpecEditor(QWidget& opener) {
    if (editor_) {
        editor_->ShowSelectedSpec();
        ShowWithOpener(*editor_, opener);
        return;
    }
    auto* ed = new frmSpec(s_, qobject_cast<QWidget*>(parent()));
    ed->setAttribute(Qt::WA_DeleteOnClose);
    ed->selectionChanged = [this] {
        if (pasteListChanged)
            pasteListChanged();
        applyPasteSelection();
    };
    ed->specsStored = [this] {
        FillTempZoneRangeBoxes();
        FillPwiSpecTable();
        // A renamed paste shows in the list (and so on the printed report) at once.
        if (pasteListChanged)
            pasteListChanged();
    };
    editor_ = ed;
    ShowWithOpener(*ed, opener);
}

// ---- Stored PWI grids ------------------------------------------------------------------

void AnalysisUi::UnmarkMaxPwiCell() {
    ssframePWI->markCell(s_.Analysis.ShownMaxPwiItem, s_.Analysis.ShownMaxPwiChannel, false);
}

void AnalysisUi::MarkMaxPwiCell() {
    ssframePWI->markCell(s_.Analysis.ShownMaxPwiItem, s_.Analysis.ShownMaxPwiChannel, true);
}

void AnalysisUi::showTavoPwiVerdict(const QString& maxPwi, const QString& verdict,
                                    const QColor& colour) {
    for (QLabel* l : {lblTavoMaxPWI, lblTavoPWIOKNG})
        if (l)
            setTextColor(l, colour);
    if (lblTavoMaxPWI)
        lblTavoMaxPWI->setText(maxPwi);
    if (lblTavoPWIOKNG)
        lblTavoPWIOKNG->setText(verdict);
}

void AnalysisUi::StorePwiResults(int index, const QString& source) {
    if (index < 0 || index > 4)
        return;
    PwiResultRecord& r = s_.Analysis.PwiResults[size_t(index)];
    r = PwiResultRecord{};
    const int channels = std::clamp<int>(s_.PcbTempChannelCount, 0, 8);
    r.Channels = int16_t(channels);
    r.SourceName = source.isEmpty() ? QFileInfo(s_.SlotFileName[1].trimmed()).fileName() : source;
    for (int c = 1; c <= channels; ++c) {
        for (int k = 1; k <= 8; ++k) {
            const QLabel* v = ssframePWI->valueLabel(k, c);
            const QLabel* p = ssframePWI->pwiLabel(k, c);
            r.value(c, k) = static_cast<float>(num::Val(v->text()));
            r.pwi(c, k) = num::toInt16Clamped(num::Val(p->text()));
            r.ValueBlank[size_t(c - 1)][size_t(k - 1)] = v->text().isEmpty();
            r.PwiBlank[size_t(c - 1)][size_t(k - 1)] = p->text().isEmpty();
            const QLabel* test = k <= 5 ? v : p;
            r.color(c, k) = test->text().isEmpty() ? 0u : (textColor(p).rgb() & 0xFFFFFFu);
        }
    }
    r.MaxPwi = lblTavoMaxPWI ? num::toInt16Clamped(num::Val(lblTavoMaxPWI->text())) : 0;
    r.PwiNg = lblTavoPWIOKNG && lblTavoPWIOKNG->text() == QStringLiteral("NG") ? -1 : 0;
    r.MaxPwiItem = s_.Analysis.ShownMaxPwiItem;
    r.MaxPwiChannel = s_.Analysis.ShownMaxPwiChannel;
    for (int item = 1; item <= 8; ++item)
        r.Spread[size_t(item - 1)] = ssframePWI->spreadLabel(item)->text();
    // A row with a figure beyond the limit: a judged cell (its value shown) whose PWI is red.
    const QColor beyond = toQColor(QBColor(12));
    for (int c = 1; c <= channels; ++c)
        for (int k = 1; k <= 8; ++k)
            r.RowNg[size_t(c - 1)] =
                r.RowNg[size_t(c - 1)] || (!ssframePWI->valueLabel(k, c)->text().isEmpty() &&
                                           textColor(ssframePWI->pwiLabel(k, c)) == beyond);
    r.Stored = true;
    gridShown_ = index;
}

void AnalysisUi::ShowPwiResults(int index) {
    if (index < 0 || index > 4)
        return;
    UnmarkMaxPwiCell();
    PwiResultRecord& r = s_.Analysis.PwiResults[size_t(index)];
    // The temperature channels of the model in use, as far as the grid was measured with them:
    // the rows the page prints and the channels the legend and the header name.
    const int inUse = std::clamp<int>(s_.PcbTempChannelCount, 0, 8);
    const int channels = r.Stored && r.Channels > 0 ? std::min<int>(r.Channels, inUse) : inUse;
    for (int c = 1; c <= 8; ++c) {
        for (int k = 1; k <= 8; ++k) {
            QLabel* v = ssframePWI->valueLabel(k, c);
            QLabel* p = ssframePWI->pwiLabel(k, c);
            if (!r.Stored || c > channels) {
                v->clear();
                p->clear();
                continue;
            }
            const size_t i = size_t(c - 1), j = size_t(k - 1);
            v->setText(r.ValueBlank[i][j]
                           ? QString()
                           : num::format(r.value(c, k), k <= 6 ? QStringLiteral("#0.0")
                                                               : QStringLiteral("#0.00")));
            p->setText(r.PwiBlank[i][j] ? QString()
                                        : num::format(r.pwi(c, k), QStringLiteral("#0")));
            setTextColor(p, QColor::fromRgb(r.color(c, k)));
        }
    }
    // The spread line of these rows: a grid without one leaves none of the grid shown before.
    const std::array<QString, 8> spreads = analysis::StoredPwiSpreads(r, channels);
    for (int item = 1; item <= 8; ++item)
        ssframePWI->spreadLabel(item)->setText(spreads[size_t(item - 1)]);
    // The verdict and the marked cell of these rows too: a model of fewer channels chosen since
    // the grid was stored has them judged over its own channels, as a start with it judges them.
    const analysis::StoredVerdict verdict = analysis::StoredPwiVerdict(r, channels);
    if (r.Stored)
        showTavoPwiVerdict(num::whole(verdict.maxPwi),
                           verdict.ng ? QStringLiteral("NG") : QStringLiteral("OK"),
                           toQColor(QBColor(verdict.ng ? 12 : 9)));
    else
        showTavoPwiVerdict(QString(), QString(), toQColor(QBColor(9)));
    s_.Analysis.ShownMaxPwiItem = verdict.maxItem;
    s_.Analysis.ShownMaxPwiChannel = verdict.maxChannel;
    MarkMaxPwiCell();
    gridShown_ = index;
}

void AnalysisUi::ShowRowsOfModel() {
    if (gridShown_ < 0) {
        // Nothing stored is shown: the rows the model has not are emptied.
        ssframePWI->clearRowsAbove(std::clamp<int>(s_.PcbTempChannelCount, 0, 8));
        return;
    }
    // The Tavo panel shows the grid's verdict only where it showed it before: a step that
    // cleared it keeps it cleared.
    const bool verdictShown = lblTavoMaxPWI && !lblTavoMaxPWI->text().isEmpty();
    ShowPwiResults(gridShown_);
    if (!verdictShown)
        for (QLabel* l : {lblTavoMaxPWI, lblTavoPWIOKNG})
            if (l)
                l->clear();
}

void AnalysisUi::ClearPwiTable() {
    ssframePWI->clearTable();
    gridShown_ = -1;
}

void AnalysisUi::ClearPwiRecords() {
    // Every channel of every grid, whatever model is chosen now.
    for (PwiResultRecord& r : s_.Analysis.PwiResults)
        r = PwiResultRecord{};
}

// ---- "Tavo PWI" view -------------------------------------------------------------------

void AnalysisUi::ShowPwiView() {
    ssframePWI->showReferenceOptions(false);
    ShowReferenceGrid(PwiRecRefPcb);
    RefreshPwiSpecTable();
    s_.Tavo.TavoMode = false;
}

void AnalysisUi::ShowReferenceGrid(int index) {
    // The record is shown once, whether or not turning the option on raises its click.
    s_.Analysis.SuppressPwiRefClick = true;
    OptPWIRef[size_t(index)]->setChecked(true);
    ShowPwiResults(index);
    s_.Analysis.SuppressPwiRefClick = false;
}

void AnalysisUi::OptPWIRef_Click(int index) {
    if (!s_.Analysis.SuppressPwiRefClick)
        ShowPwiResults(index);
    s_.Analysis.SuppressPwiRefClick = false;
}

// ---- PWI analysis ----------------------------------------------------------------------

void AnalysisUi::AnalyzeProfilePwi() {
    UnmarkMaxPwiCell();
    // From here on the profile in use counts as a profile of the PCB logger model.
    s_.DataChannelCount = s_.PcbChannelCount;
    s_.DataTempChannelCount = s_.PcbTempChannelCount;
    s_.DataChannelMask = s_.Options.ChannelMask.text();
    FillPwiSpecTable();
    EraseZoneLimitLines();
    const bool fileShown = tavoFileShown && tavoFileShown();
    const bool simulation = simulationViewSelected && simulationViewSelected();
    if (!fileShown && !simulation)
        return;

    analysis::LegendGreyed greyed{};
    for (int c = 1; c <= 8; ++c)
        greyed[size_t(c - 1)] = legendGreyed && legendGreyed(c);
    const analysis::PwiGrid grid =
        analysis::ComputePwiGrid(analysis::PwiInputsOf(s_), greyed, s_.Analysis);
    for (int item = 1; item <= 8; ++item) {
        const analysis::PwiItemResult& res = grid.items[size_t(item - 1)];
        for (int c = 1; c <= 8; ++c) {
            const analysis::PwiCell& cell = res.cells[size_t(c - 1)];
            if (cell.value.write)
                ssframePWI->valueLabel(item, c)->setText(cell.value.text);
            if (cell.pwi.write)
                ssframePWI->pwiLabel(item, c)->setText(cell.pwi.text);
            if (cell.judged)
                setTextColor(ssframePWI->pwiLabel(item, c),
                             toQColor(QBColor(cell.pwiRed ? 12 : 0)));
        }
        if (res.spread.write)
            ssframePWI->spreadLabel(item)->setText(res.spread.text);
    }

    const QColor colour = toQColor(QBColor(grid.ng ? 12 : 9));
    const QString verdict = grid.ng ? QStringLiteral("NG") : QStringLiteral("OK");
    ssframePWI->lblMaxPWI->setText(grid.maxPwiText);
    setTextColor(ssframePWI->lblMaxPWI, colour);
    ssframePWI->lblOKNG->setText(verdict);
    setTextColor(ssframePWI->lblOKNG, colour);
    if (tavoPwiTicked && tavoPwiTicked())
        showTavoPwiVerdict(grid.maxPwiText, verdict, colour);
    MarkMaxPwiCell();
}

// ---- Temperature zones -----------------------------------------------------------------

void AnalysisUi::EraseZoneLimitLines() {
    if (graph_.picGraph)
        graph_.EraseZoneLimitLines();
}

void AnalysisUi::RunTempZoneView() {
    s_.Tavo.TavoMode = false;
    ShowNoLimitsNotice();
    ssframePWI->showReferenceOptions(false);
    // The boxes show the limits the table below is worked out with. They are the paste's until
    // someone types into them; typed limits reach the settings through the Time Analysis view,
    // and the table and its lines then follow those.
    ssframeTempZone->showRanges(s_.Options);
    if (graph_.picGraph)
        analysis::DrawZoneLimitLines(*graph_.picGraph, s_.Graph, s_.Options);
    analysis::LegendGreyed greyed{};
    for (int c = 1; c <= 8; ++c)
        greyed[size_t(c - 1)] = legendGreyed && legendGreyed(c);
    // The view's table describes the profile shown now: no row of an earlier one stays.
    ssframeTempZone->clearRows();
    ssframeTempZone->showRows(analysis::AnalyzeTempZones(analysis::ZoneInputsOf(s_), greyed,
                                                         analysis::ZoneRunKind::View, s_.Analysis));
}

QLineEdit* AnalysisUi::StoreTempZoneLimits(QWidget* messageParent,
                                           const std::function<void()>& beforeRefusal) {
    OptionsRecord& o = s_.Options;
    static const char* windows[6] = {"Temp Rising", "Preheat 1", "Preheat 2",
                                     "Caldro",      "Cooling",   "Peak Temp"};
    const auto stored = analysis::ZoneViewLimits(o);
    std::array<analysis::ZoneLimit, 6> typed{};
    const QString degrees = QStringLiteral("'C");
    for (size_t k = 0; k < 6; ++k) {
        // The cooling window is entered from above: its left box holds the upper end.
        auto nameOf = [&](bool right) {
            const bool upper = k == 4 ? !right : right;
            return QString::fromLatin1(windows[k]) +
                   (upper ? QStringLiteral(" upper limit") : QStringLiteral(" lower limit"));
        };
        auto refuse = [&](bool right, const QString& refusal) {
            QLineEdit* box = (right ? ssframeTempZone->txtTempB : ssframeTempZone->txtTempA)[k];
            // The box shows its stored value again before the message takes the focus, so that
            // it and the figures worked out from the stored value agree.
            box->setText(num::whole(right ? stored[k].high : stored[k].low));
            if (beforeRefusal)
                beforeRefusal();
            s_.Dialogs->msgBox(refusal, dlg::Buttons::Ok, dlg::Icon::Exclamation,
                               QStringLiteral("Alarm Message"), messageParent);
            return box;
        };
        for (bool right : {false, true}) {
            QLineEdit* box = (right ? ssframeTempZone->txtTempB : ssframeTempZone->txtTempA)[k];
            const num::BoxEntry e =
                num::boxEntry(box->text(), nameOf(right), -3276, 3276, true, degrees);
            if (!e.value)
                return refuse(right, e.refusal);
            (right ? typed[k].high : typed[k].low) = int16_t(*e.value);
        }
        // A window whose typed ends take in no temperature is refused as the solder paste editor
        // refuses such a pair. A pair as the settings hold it stands, whichever view the paste
        // was chosen in, or no view could be left.
        if (const auto r = analysis::RefuseZonePair(k, typed[k], stored[k]))
            return refuse(r->right, num::rangeRefusal(nameOf(r->right), r->lo, r->hi, degrees));
    }
    for (int k = 1; k <= 5; ++k) {
        o.TempRangeLow[k] = typed[size_t(k - 1)].low;
        o.TempRangeHigh[k] = typed[size_t(k - 1)].high;
    }
    o.PeakTempLow = typed[5].low;
    o.PeakTempHigh = typed[5].high;
    return nullptr;
}

bool AnalysisUi::TakeTypedZoneLimits() {
    if (storingZoneLimits_ || ssframeTempZone->isHidden())
        return true;
    storingZoneLimits_ = true;
    const OptionsRecord before = s_.Options;
    QLineEdit* refused = StoreTempZoneLimits(ssframeTempZone->window());
    storingZoneLimits_ = false;
    if (refused) {
        refused->setFocus();
        refused->selectAll();
        return false;
    }
    // What the table shows is worked out with the limits the boxes show.
    if (!(s_.Options == before))
        RunTempZoneView();
    return true;
}

void AnalysisUi::SSCommand7_Click() {
    if (graph_.picGraph)
        analysis::DrawZoneLimitLines(*graph_.picGraph, s_.Graph, s_.Options);
    ssframeTempZone->showRows(
        analysis::AnalyzeTempZones(analysis::ZoneInputsOf(s_), analysis::LegendGreyed{},
                                   analysis::ZoneRunKind::RunButton, s_.Analysis));
}

void AnalysisUi::ShowZoneTable() {
    frmZoneDisplayX window(s_, qobject_cast<QWidget*>(parent())->window());
    s_.Dialogs->execModal(window);
}
