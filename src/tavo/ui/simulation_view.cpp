#include "tavo/ui/simulation_view.h"

#include "analysis/ui/analysis_ui.h"
#include "graph/graph_scale.h"
#include "graph/legend_format.h"
#include "graph/ui/graph_ui.h"
#include "model/app_state.h"
#include "model/settings_header.h"
#include "platform/dialogs.h"
#include "platform/numeric.h"
#include "platform/twips.h"
#include "platform/ui/panel_widgets.h"
#include "tavo/tavo_engine.h"
#include "tavo/ui/pwi_panel_visibility.h"
#include "tavo/ui/tavo_ui_common.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>

namespace tavo {

namespace {
void alarm(AppState& s, const QString& text, QWidget* parent) {
    s.Dialogs->msgBox(text, dlg::Buttons::Ok, dlg::Icon::Critical, QStringLiteral("Alarm Message"),
                      parent);
}

int zoneCountOf(const OptionsRecord& o) {
    return std::clamp<int>(o.ZoneCountMinus1 + 1, 1, kMaxZones);
}

} // namespace

SimulationView::SimulationView(AppState& state, GraphUi& graph, AnalysisUi& analysis,
                               PwiPanelVisibility& pwiVisibility, QWidget* parent)
    : QGroupBox(QStringLiteral("Simulation"), parent), s_(state), graph_(graph),
      analysis_(analysis), pwiVisibility_(pwiVisibility) {
    setObjectName(QStringLiteral("ssframeSimulation"));
    // Panels lie over one another; each hides what is beneath it.
    setAutoFillBackground(true);
    buildZoneGrid();
    buildCommands();
    for (QCheckBox* box : {chkSimGraph, chkOriginalGraph})
        connect(box, &QCheckBox::toggled, this, [this] { showGraphsNotice(); });
    showGraphsNotice();
}

// "Simulate and Display" draws only the graphs ticked: with neither ticked (as at a start) it
// leaves the picture and the maxima empty, and the panel's caption says why, as the analysis
// panels say beside theirs that a paste has no limits.
void SimulationView::showGraphsNotice() {
    const QString caption = QStringLiteral("Simulation");
    const bool none = !chkSimGraph->isChecked() && !chkOriginalGraph->isChecked();
    setTitle(none ? caption + QStringLiteral("   \u2013   no graph ticked: Simulate and Display "
                                             "shows no curve")
                  : caption);
}

SimulationView::~SimulationView() = default;

// The panel's left part holds the recipe: the zone grid and the conveyor-speed change. "View
// PWI" lays the PWI panel over that part only; the commands and the choice of curves stand to
// its right, where it never covers them.
namespace {
constexpr int kGridLeft = 600, kBoxWidth = 570;
constexpr int kRowPitch = 255, kHeaderHeight = 225;
constexpr int kBlockTop[2] = {240, 240 + kHeaderHeight + 4 * kRowPitch};
constexpr int kCommandsLeft = kPwiPanelWidth + 105;
// The widest figure a box of the grid shows: a fan is kept in 16 bits; set-points have 3 digits.
const char* const kWidestFigure = "-32768";
} // namespace

void SimulationView::buildZoneGrid() {
    // Only the top set-points take part in the simulation; the bottom set-points and the fans
    // show the baseline's recipe and cannot be edited here.
    auto simBox = [this](const QString& name, bool shown, bool editable = false) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setVisible(shown);
        if (!editable)
            ui::makeShowOnly(e);
        return e;
    };
    for (int z = 1; z <= 24; ++z) {
        const bool shown = z <= 16; // zones 17..24 exist but are not shown
        txtFanTopSZ[z - 1] = simBox(QStringLiteral("txtFanTopSZ%1").arg(z - 1), shown);
        txtTopSZ[z + 15] = simBox(QStringLiteral("txtTopSZ%1").arg(z + 15), shown, true);
        txtBotSZ[z + 15] = simBox(QStringLiteral("txtBotSZ%1").arg(z + 15), shown);
        txtFanBotSZ[z - 1] = simBox(QStringLiteral("txtFanBotSZ%1").arg(z - 1), shown);
    }
    // Every column is as wide as its widest figure, so that no value is cut to its last digits.
    const int rowHeight = twips::px(kRowPitch);
    txtFanTopSZ[0]->resize(txtFanTopSZ[0]->width(), rowHeight);
    const int boxWidth =
        std::max(twips::px(kBoxWidth),
                 ui::BoxWidthShowingWhole(*txtFanTopSZ[0], QString::fromLatin1(kWidestFigure)));
    const int pitch = boxWidth + 2, left = twips::px(kGridLeft);
    // Each zone's title over its own column, on the header's colour.
    for (int z = 1; z <= 16; ++z) {
        const int block = (z - 1) / 8, k = (z - 1) % 8;
        auto* title = new QLabel(QStringLiteral("Z%1").arg(z), this);
        title->setAlignment(Qt::AlignCenter);
        title->setGeometry(left + pitch * k, twips::px(kBlockTop[block]), pitch,
                           twips::px(kHeaderHeight));
        ui::setBackColor(title, QColor(255, 224, 192));
    }
    const char* titles[] = {"FAN", "TOP", "BOT", "FAN"};
    for (int block = 0; block < 2; ++block)
        for (int r = 0; r < 4; ++r) {
            auto* t = new QLabel(QString::fromLatin1(titles[r]), this);
            t->setGeometry(twips::rect(120, kBlockTop[block] + kHeaderHeight + kRowPitch * r,
                                       kGridLeft - 120 - 15, kRowPitch));
        }
    for (int z = 1; z <= 24; ++z) {
        const int block = std::min((z - 1) / 8, 1);
        const int x = left + pitch * ((z - 1) % 8);
        QLineEdit* rows[] = {txtFanTopSZ[z - 1], txtTopSZ[z + 15], txtBotSZ[z + 15],
                             txtFanBotSZ[z - 1]};
        for (int r = 0; r < 4; ++r)
            rows[r]->setGeometry(x, twips::px(kBlockTop[block] + kHeaderHeight + kRowPitch * r),
                                 boxWidth, rowHeight);
    }
    gridRight_ = left + pitch * 8;
}

void SimulationView::buildCommands() {
    auto button = [this](QPushButton*& b, const char* name, const QString& text, int x, int y,
                         int w, void (SimulationView::*handler)()) {
        b = ui::makeButton(this, QString::fromLatin1(name), text, twips::rect(x, y, w, 375));
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    auto label = [this](const QString& name, const QString& text, const QRect& at) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setGeometry(at);
        return l;
    };
    using V = SimulationView;
    // The conveyor-speed change, right of the zone grid: the line speed, and beneath it the
    // change and its unit.
    {
        const int left = gridRight_ + 6, lineHeight = twips::px(255);
        QLabel* caption = label(QString(), QStringLiteral("C/V Speed"), QRect());
        caption->setGeometry(left, twips::px(1080), caption->sizeHint().width(), lineHeight);
        lblCV = label(QStringLiteral("lblCV"), QString(),
                      QRect(caption->geometry().right() + 7, twips::px(1080),
                            caption->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 4,
                            lineHeight));
        cboCVDelta = new QComboBox(this);
        cboCVDelta->setObjectName(QStringLiteral("cboCVDelta"));
        cboCVDelta->setGeometry(left, twips::px(1380), twips::px(900), twips::px(330));
        QLabel* unit = label(QString(), QStringLiteral("cm/min"), QRect());
        unit->setGeometry(cboCVDelta->geometry().right() + 5, twips::px(1410),
                          unit->sizeHint().width(), lineHeight);
    }
    // The zone marks stand where the oven's zones pass at the speed chosen here: another speed
    // moves them at once, not at whichever redraw comes next.
    connect(cboCVDelta, &QComboBox::currentIndexChanged, this, [this] { graph_.RepaintFrame(); });

    // The commands.
    const int x = kCommandsLeft;
    button(sscmdLoadOrigPCB, "sscmdLoadOrigPCB", QStringLiteral("Load Original PCB Profile"), x,
           240, 3015, &V::sscmdLoadOrigPCB_Click);
    // A long name is shortened in its middle, never cut off.
    lblOrigPCBFileName = new ElidedLabel(this);
    lblOrigPCBFileName->setObjectName(QStringLiteral("lblOrigPCBFileName"));
    lblOrigPCBFileName->setText(QStringLiteral(" "));
    lblOrigPCBFileName->setGeometry(twips::rect(x, 630, 13215 - x, 255));
    button(sscmdDispSimGraph, "sscmdDispSimGraph", QStringLiteral("Simulate and Display"), x, 1080,
           3015, &V::sscmdDispSimGraph_Click);
    chkSimGraph = new QCheckBox(QStringLiteral("Simulation Graph"), this);
    chkSimGraph->setObjectName(QStringLiteral("chkSimGraph"));
    chkSimGraph->setGeometry(twips::rect(x + 240, 1500, 2055, 280));
    chkOriginalGraph = new QCheckBox(QStringLiteral("Original Graph"), this);
    chkOriginalGraph->setObjectName(QStringLiteral("chkOriginalGraph"));
    chkOriginalGraph->setGeometry(twips::rect(x + 240, 1800, 2055, 280));
    button(sscmdStoreSimGraph, "sscmdStoreSimGraph", QStringLiteral("Store Simulation Profile"), x,
           2160, 3015, &V::sscmdStoreSimGraph_Click);
    button(sscmdSimViewPWI, "sscmdSimViewPWI", QStringLiteral("View PWI"), 13215 - 1335, 2160, 1335,
           &V::sscmdSimViewPWI_Click);
}

bool SimulationView::tavoPwiTicked() const {
    return s_.Tavo.Hooks.tavoPwiTicked && s_.Tavo.Hooks.tavoPwiTicked();
}

int SimulationView::cvDeltaIndex() const {
    // The list is filled when the view first shows; until then no change is set.
    return cboCVDelta->count() > 0 ? cboCVDelta->currentIndex() : 30;
}

int SimulationView::speedDelta() const {
    return SpeedDeltaOfIndex(cvDeltaIndex());
}

void SimulationView::fillRecipeBoxes() {
    const OptionsRecord& o = s_.Options;
    const QString pattern = QStringLiteral("##0");
    // Zones past the recipe's count are empty, not the set points of another oven's zones.
    const int count = zoneCountOf(o);
    for (int z = 1; z <= kMaxZones; ++z) {
        const bool used = z <= count;
        auto show = [&](QLineEdit* box, double v) {
            box->setText(used ? num::format(v, pattern) : QString());
        };
        show(txtBotSZ[size_t(z + 15)], o.ZoneLowerTemp[z]);
        show(txtTopSZ[size_t(z + 15)], o.ZoneUpperTemp[z]);
        show(txtFanTopSZ[size_t(z - 1)], o.FanTop[z]);
        show(txtFanBotSZ[size_t(z - 1)], o.FanBottom[z]);
    }
    lblCV->setText(num::format(o.LineSpeed, pattern));
}

void SimulationView::OptSimulation_Click() {
    s_.Analysis.SuppressPwiRefClick = true;
    analysis_.OptPWIRef[3]->setChecked(true);
    analysis_.ShowPwiResults(3);
    s_.Analysis.SuppressPwiRefClick = false;
    sscmdSimViewPWI->setText(ViewPwiCaption(PwiPanelState::Hidden));
    graph_.EraseZoneLimitLines();
    fillRecipeBoxes();
    {
        const QSignalBlocker block(cboCVDelta);
        cboCVDelta->clear();
        for (int i = 0; i <= 60; ++i)
            cboCVDelta->addItem(SpeedDeltaEntry(i));
        cboCVDelta->setCurrentIndex(30);
    }
    // The picture follows the view's rule as it does when the view is left: zones at the
    // simulation's speed, no acceleration curve nor scale.
    graph_.RepaintFrame();
}

void SimulationView::sscmdLoadOrigPCB_Click() {
    TavoState& t = s_.Tavo;
    ClearZoneNgFlags(s_);
    t.TavoMode = false;
    t.PcbRole = true;
    t.RefPcbRole = false;
    QString outsideTables;
    const bool loaded = RunTavoPicker(s_, true, window(), &outsideTables);
    t.PcbRole = false;
    t.TavoMode = false;
    t.RefPcbRole = false;
    if (!loaded)
        return;

    // Slot 3 becomes the baseline: nothing of the Tavo panel's comparison speaks for its slots
    // any more, nor does a grid measured from the baseline before or from its simulation.
    ForgetWorkflowSteps(s_);
    forgetBaselineGrids();
    const QString name = FilePartOfCaption(FileNameCaption(s_));
    if (!name.isEmpty())
        lblOrigPCBFileName->setText(name);
    s_.SlotFileName[SlotRefTavo] = lblOrigPCBFileName->text();
    baselineReadings_ = LoggerReadingsOf(s_.Store.at(SlotMain, 1));
    const int n = std::clamp(s_.sampleCount(s_.Options.SampleCountIdx), 0, SamplesPerChannel);
    for (int ch = 1; ch <= std::clamp<int>(s_.PcbChannelCount, 0, 8); ++ch) {
        const auto& from = s_.Store.at(SlotMain, ch).Samples;
        auto& to = s_.Store.at(SlotRefTavo, ch).Samples;
        std::copy(from.begin(), from.begin() + n, to.begin());
    }
    ShowCurMaxLabels(s_);
    if (tavoPwiTicked())
        StoreSlot1Pwi(s_, analysis_, 3);
    // The loaded file's recipe is now the settings' recipe: show it, so that an unedited recipe
    // is simulated as no change.
    fillRecipeBoxes();
    simulatedSamples_.reset();
    settings::TellSamplingOutsideTables(s_, outsideTables, window());
}

bool SimulationView::simulated() const {
    return simulatedSamples_ && *simulatedSamples_ == SampleFingerprint(s_.Store[SlotCurTavo]);
}

void SimulationView::ForgetBaseline() {
    // The baseline and its simulation go with their name: nothing is left to draw them as.
    if (simulated())
        UnnameSlot(s_, SlotCurTavo);
    if (!lblOrigPCBFileName->text().trimmed().isEmpty())
        UnnameSlot(s_, SlotRefTavo);
    lblOrigPCBFileName->setText(QStringLiteral(" "));
    simulatedSamples_.reset();
    forgetBaselineGrids();
}

void SimulationView::forgetBaselineGrids() {
    for (int r : {PwiRecOrigPcb, PwiRecSimPcb}) {
        s_.Analysis.PwiResults[size_t(r)] = PwiResultRecord{};
        if (s_.Tavo.Hooks.pwiGridForgotten)
            s_.Tavo.Hooks.pwiGridForgotten(r);
    }
}

QString SimulationView::topBoxRefused() const {
    // A set temperature is taken as Product Informations takes it: one outside 0 to 999 'C would
    // be stored in the simulated file as a zone not set.
    const int zones = zoneCountOf(s_.Options);
    for (int z = 1; z <= zones; ++z) {
        const num::BoxEntry e =
            num::boxEntry(txtTopSZ[size_t(z + 15)]->text(),
                          QStringLiteral("Top temperature of Zone %1").arg(z), 0, ZoneSetTempMax,
                          false, QStringLiteral("'C"));
        if (!e.value)
            return e.refusal;
    }
    return {};
}

RecipeChange SimulationView::CurrentRecipeChange() const {
    const OptionsRecord& o = s_.Options;
    RecipeChange c;
    c.sampleCount = std::clamp(s_.sampleCount(o.SampleCountIdx), 0, SamplesPerChannel);
    c.interval = s_.sampleInterval(s_.Store.at(SlotMain, 1).SampleTimeIdx);
    c.lineSpeed = o.LineSpeed;
    c.speedDelta = speedDelta();
    c.zoneCount = zoneCountOf(o);
    for (int z = 1; z <= kMaxZones; ++z) {
        c.zoneLength[size_t(z - 1)] = o.ZoneLength[z];
        c.recipeTop[size_t(z - 1)] = o.ZoneUpperTemp[z];
        c.editedTop[size_t(z - 1)] = num::Val(txtTopSZ[size_t(z + 15)]->text());
    }
    return c;
}

void SimulationView::sscmdDispSimGraph_Click() {
    if (lblOrigPCBFileName->text().trimmed().isEmpty()) {
        alarm(s_, QStringLiteral("Original Profile is not Loaded !"), window());
        return;
    }
    // A typing slip is not a set point of 0 'C.
    if (const QString refusal = topBoxRefused(); !refusal.isEmpty()) {
        alarm(s_, refusal, window());
        return;
    }
    const RecipeChange rc = CurrentRecipeChange();
    const int channels = std::clamp<int>(s_.PcbTempChannelCount, 0, 8);
    const size_t n = size_t(rc.sampleCount);
    std::vector<std::vector<int16_t>> simulated(static_cast<size_t>(channels));
    for (int ch = 1; ch <= channels; ++ch) {
        const auto& base = s_.Store.at(SlotRefTavo, ch).Samples;
        simulated[size_t(ch - 1)].assign(base.begin(), base.begin() + n);
    }
    std::vector<std::vector<int16_t>> corrected;
    const SimRefusal refusal = SimulateRecipe(rc, simulated, &corrected);
    if (refusal != SimRefusal::None) {
        alarm(s_, RefusalText(refusal), window());
        return;
    }
    // What slot 1 held before the first simulation since: a second one writes over the first.
    if (!slot1Simulated_ || *slot1Simulated_ != SampleFingerprint(s_.Store[SlotMain])) {
        beforeSimulation_ = std::make_unique<ProfileSet>(s_.Store[SlotMain]);
        beforeSimulationFile_ = s_.SlotFileName[SlotMain];
    }
    for (int ch = 1; ch <= channels; ++ch) {
        const auto& sim = simulated[size_t(ch - 1)];
        const auto& zc = corrected[size_t(ch - 1)];
        std::copy(sim.begin(), sim.end(), s_.Store.at(SlotCurTavo, ch).Samples.begin());
        std::copy(zc.begin(), zc.end(), s_.Store.at(SlotRefTavoHigh, ch).Samples.begin());
        std::copy(sim.begin(), sim.end(), s_.Store.at(SlotMain, ch).Samples.begin());
    }
    // The simulated board has its temperature channels alone: no curve, maximum or stored
    // record of a channel it holds no samples of (what a set held there before).
    for (int ch = channels + 1; ch <= 8; ++ch)
        for (int slot : {SlotCurTavo, SlotRefTavoHigh})
            s_.Store.at(slot, ch).fillSamples(SampleNone);
    simulatedSamples_ = SampleFingerprint(s_.Store[SlotCurTavo]);
    slot1Simulated_ = SampleFingerprint(s_.Store[SlotMain]);
    // Slot 1 holds the simulation now, which no file holds: a File Save must not write it over
    // the baseline's file.
    s_.SlotFileName[SlotMain].clear();
    simulatedRecipe_ = SimulatedRecipeOf(rc, s_.Options, baselineReadings_);

    graph_.DrawFullProfileGraph();
    graph_.DrawProfileCurves();
    if (tavoPwiTicked())
        StoreSlot1Pwi(s_, analysis_, 4, lblOrigPCBFileName->text().trimmed());

    // Show the simulated and/or the baseline set; the first one shown carries the cursors.
    s_.ActiveSlot = 0;
    QString mask = QStringLiteral("0");
    if (chkSimGraph->isChecked()) {
        mask += u'1';
        s_.ActiveSlot = 1;
    } else {
        mask += u'0';
    }
    if (chkOriginalGraph->isChecked()) {
        mask += u'1';
        if (s_.ActiveSlot == 0)
            s_.ActiveSlot = 2;
    } else {
        mask += u'0';
    }
    s_.ShownSlotMask = mask + QStringLiteral("000000");
    s_.SlotFileName[SlotCurTavo] = QStringLiteral(" ");
    s_.SlotFileName[SlotRefTavo] = QStringLiteral(" ");
    s_.Graph.ZoomInMode = false;
    s_.Graph.ZoomOutMode = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    s_.Tavo.DisplayAllMode = true;
    graph_.DrawFullProfileGraph();
    graph_.DrawProfileCurves();
    QApplication::restoreOverrideCursor();
    s_.Tavo.DisplayAllMode = false;
    graph_.EnableCursorLines();
}

void SimulationView::LeaveView() {
    const bool simulatedHere = slot1Simulated_ && beforeSimulation_;
    const bool holdsSimulation =
        simulatedHere && *slot1Simulated_ == SampleFingerprint(s_.Store[SlotMain]);
    slot1Simulated_.reset();
    if (simulatedHere && !holdsSimulation && s_.ActiveSlot != 0) {
        // Slot 1 was emptied while the simulation was shown (Program Checker's OK): the run the
        // simulation was shown over is gone with it, and the simulation stays in this view. The
        // other views show slot 1 as it is now.
        beforeSimulation_.reset();
        s_.ShownSlotMask = QStringLiteral("100000000");
        s_.ActiveSlot = 0;
        graph_.DrawFullProfileGraph();
        graph_.DrawProfileCurves();
        return;
    }
    if (!holdsSimulation) {
        // A picture drawn while this view was chosen marks the zones at the speed change chosen
        // here and leaves out the acceleration scale: it is painted again by the others' rule.
        graph_.RepaintFrame();
        return;
    }
    s_.Store[SlotMain] = *beforeSimulation_;
    s_.SlotFileName[SlotMain] = beforeSimulationFile_;
    beforeSimulation_.reset();
    graph_.ShowLoadedProfile();
}

void SimulationView::sscmdStoreSimGraph_Click() {
    const OptionsRecord& o = s_.Options;
    if (!simulated() || !simulatedRecipe_) {
        alarm(s_, QStringLiteral("Simulation Profile is not made !"), window());
        return;
    }
    // The file claims the recipe that was simulated, whatever the boxes show since.
    WriteSimulatedHeader(s_.Store.at(SlotCurTavo, 1), o, *simulatedRecipe_);

    dlg::FileRequest req;
    req.folder = DataFolderOrProgram(s_);
    req.fileName = SimulationStoreName(lblOrigPCBFileName->text());
    req.filter = QStringLiteral("Data File(*.qpx)|*.qpx|All Files(*.*)|*.*");
    const auto chosen = s_.Dialogs->saveFile(req, window());
    if (!chosen || chosen->trimmed().isEmpty()) {
        // Nothing was written; say so rather than leave the user guessing.
        s_.Dialogs->msgBox(QStringLiteral("Simulation Profile is not stored !"), dlg::Buttons::Ok,
                           dlg::Icon::Exclamation, QStringLiteral("File Save"), window());
        return;
    }
    const QString path = DataFileNameOf(*chosen);
    const DataFileResult written = WriteProfileDataFile(
        path, s_.Store[SlotCurTavo], std::clamp<int>(s_.PcbTempChannelCount, 1, 8));
    if (!written.ok) {
        s_.Dialogs->msgBox(DataFileNotSavedText(path, written.error), dlg::Buttons::Ok,
                           dlg::Icon::Critical, QStringLiteral("File Save"), window());
        return;
    }
    s_.Dialogs->msgBox(
        QStringLiteral("Simulation Profile is stored in\n%1 !").arg(QDir::toNativeSeparators(path)),
        dlg::Buttons::Ok, dlg::Icon::Information, QStringLiteral("File Save"), window());
}

void SimulationView::ShowLoadedRecipe() {
    fillRecipeBoxes();
    // The list is filled when the view is first entered; until then it stands at "0" anyway. The
    // profile that brought the recipe is drawn next, with its zones at the speed set here.
    const QSignalBlocker block(cboCVDelta);
    if (cboCVDelta->count() > 30)
        cboCVDelta->setCurrentIndex(30);
}

void SimulationView::ShowFanValues() {
    const OptionsRecord& o = s_.Options;
    const int count = zoneCountOf(o);
    for (int z = 1; z <= kMaxZones; ++z) {
        const bool used = z <= count;
        txtFanTopSZ[size_t(z - 1)]->setText(used ? num::format(o.FanTop[z], QStringLiteral("##0"))
                                                 : QString());
        txtFanBotSZ[size_t(z - 1)]->setText(
            used ? num::format(o.FanBottom[z], QStringLiteral("##0")) : QString());
    }
}

void SimulationView::sscmdSimViewPWI_Click() {
    pwiVisibility_.toggle(sscmdSimViewPWI);
}

} // namespace tavo
