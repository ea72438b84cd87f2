#include "tavo/ui/tavo_panel.h"

#include "analysis/ui/analysis_ui.h"
#include "graph/ui/graph_ui.h"
#include "model/app_state.h"
#include "platform/numeric.h"
#include "platform/twips.h"
#include "platform/ui/panel_widgets.h"
#include "platform/ui/window_rules.h"
#include "tavo/panel_rules.h"
#include "tavo/ui/frmTavoOptions.h"
#include "tavo/ui/pwi_panel_visibility.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace tavo {

namespace {
// A sunken box for a verdict or a figure.
QLabel* figure(QWidget* parent, const QString& name, const QRect& at) {
    QLabel* l = ui::makeLabel(parent, QString(), name);
    l->setGeometry(at);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QLabel* caption(QWidget* parent, const QString& text, const QRect& at) {
    QLabel* l = ui::makeLabel(parent, text);
    l->setGeometry(at);
    return l;
}

void put(QLabel* l, const QString& text) {
    if (l->text() != text)
        l->setText(text);
}

// Verdict colours of the classic palette: 9 light blue for OK, 12 light red for NG.
void verdict(QLabel* l, const QString& text) {
    put(l, text);
    ui::setTextColor(l, text == u"NG" ? QColor(255, 0, 0) : QColor(0, 0, 255));
}

// Channel rows of the left column: line caption, verdict, and the X-v / Z-v maximum. The X-v
// row starts below the shorter PWI panel ("View PWI"), which covers the rows above it whole.
constexpr int kRowTop = 345, kRowPitch = 380, kRowHeight = 330;
constexpr int kCaptionLeft = 90, kCaptionWidth = 420;
constexpr int kVerdictLeft = 525, kVerdictWidth = 480;
constexpr int kMaxLeft = 1020, kMaxWidth = 615; // ends left of the buttons at 1680
} // namespace

TavoPanel::TavoPanel(AppState& state, GraphUi& graph, AnalysisUi& analysis,
                     PwiPanelVisibility& pwiVisibility, QWidget* parent)
    : QGroupBox(QStringLiteral("Full Tavo"), parent), s_(state), graph_(graph), analysis_(analysis),
      pwiVisibility_(pwiVisibility) {
    setObjectName(QStringLiteral("ssframeTavo"));
    // Panels lie over one another; each hides what is beneath it.
    setAutoFillBackground(true);
    buildButtons();
    buildChannelRows();
    buildResults();
    buildFileNames();
}

void TavoPanel::buildButtons() {
    auto button = [this](QPushButton*& b, const char* name, const QString& text, int x, int y,
                         int w, void (TavoPanel::*handler)()) {
        b = ui::makeButton(this, QString::fromLatin1(name), text, twips::rect(x, y, w, 375));
        if (handler)
            connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    using P = TavoPanel;
    button(sscmdLoadVirtualPCB, "sscmdLoadVirtualPCB",
           QStringLiteral("Load Cur PCB (Ref PCB or Cur PCB) "), 1680, 240, 4335,
           &P::sscmdLoadVirtualPCB_Click);
    button(sscmdRunRefPCB, "sscmdRunRefPCB", QStringLiteral("Run Ref PCB"), 6600, 240, 1695,
           &P::sscmdRunRefPCB_Click);
    button(sscmdRunRefPCB1, "sscmdRunRefPCB1", QStringLiteral("Run Ref PCB"), 8760, 120, 1695,
           &P::sscmdRunRefPCB_Click);
    button(sscmdLoadPCB, "sscmdLoadPCB", QStringLiteral("1. Load Ref PCB"), 8760, 600, 1935,
           &P::sscmdLoadPCB_Click);
    button(sscmdLoadProject, "sscmdLoadProject", QStringLiteral("Project"), 10800, 600, 975,
           &P::sscmdLoadProject_Click);
    button(sscmdTavoClear, "sscmdTavoClear", QStringLiteral("Tavo Clear"), 4560, 960, 1455,
           nullptr);
    connect(sscmdTavoClear, &QPushButton::clicked, this, &TavoPanel::tavoClearClicked);
    button(sscmdRunCurTavo, "sscmdRunCurTavo", QStringLiteral("Run Ref Tavo"), 6600, 960, 1695,
           &P::sscmdRunCurTavo_Click);
    button(sscmdConvRefTolGraph, "sscmdConvRefTolGraph", QStringLiteral("2. Load Ref Tavo Profile"),
           8760, 1320, 4455, &P::sscmdConvRefTolGraph_Click);
    button(sscmdRegisterModel, "sscmdRegisterModel", QStringLiteral("Register Project"), 1680, 1920,
           1935, &P::sscmdRegisterModel_Click);
    button(sscmdConvCurTargetGraph, "sscmdConvCurTargetGraph",
           QStringLiteral("3. Load Current Tavo Profile"), 8760, 2040, 4455,
           &P::sscmdConvCurTargetGraph_Click);
    button(SSCommand12, "SSCommand12", QStringLiteral("Tavo Options"), 1680, 2760, 1935,
           &P::SSCommand12_Click);
    button(SSCommand11, "SSCommand11", QStringLiteral("Color"), 4080, 2760, 1095, nullptr);
    connect(SSCommand11, &QPushButton::clicked, this, [this] { graph_.mnuGraphCompare(); });
    button(sscmdDispAllGraph, "sscmdDispAllGraph", QStringLiteral("Display All Graph"), 5760, 2760,
           2535, &P::sscmdDispAllGraph_Click);
    button(sscmdTarget2PCB, "sscmdTarget2PCB", QStringLiteral("4. Cur Tavo -> Cur PCB"), 8760, 2760,
           4455, &P::sscmdTarget2PCB_Click);
    button(sscmdPWIOptions, "sscmdPWIOptions", QStringLiteral("PWI Options"), 1680, 3600, 1935,
           nullptr);
    connect(sscmdPWIOptions, &QPushButton::clicked, this, [this] { analysis_.ShowSpecEditor(); });
    button(sscmdViewPWI, "sscmdViewPWI", QStringLiteral("View PWI"), 6600, 3600, 1695,
           &P::sscmdViewPWI_Click);

    chkTavoPWI = new QCheckBox(QStringLiteral("PWI"), this);
    chkTavoPWI->setObjectName(QStringLiteral("chkTavoPWI"));
    chkTavoPWI->setGeometry(twips::rect(3780, 3660, 900, 300));

    // The judgement's two rows of boxes: which sets of the Tavo and the PCB graph it shows.
    for (auto [title, y] : {std::pair{"Tavo", 2235}, std::pair{"PCB", 2490}})
        caption(this, QString::fromLatin1(title), twips::rect(5160, y, 600, 255));
    for (auto [box, name, text, x, y] : {std::tuple{&chkRefGraph, "chkRefGraph", "Ref", 5760, 2235},
                                         {&chkTargetGraph, "chkTargetGraph", "Cur", 6540, 2235},
                                         {&chkTolGraph, "chkTolGraph", "High-Low", 7320, 2235},
                                         {&chkRefPCB, "chkRefPCB", "Ref", 5760, 2490},
                                         {&chkTargetPCB, "chkTargetPCB", "Cur", 6540, 2490},
                                         {&chkTolPCB, "chkTolPCB", "High-Low", 7320, 2490}}) {
        *box = new QCheckBox(QString::fromLatin1(text), this);
        (*box)->setObjectName(QString::fromLatin1(name));
        (*box)->setGeometry(twips::rect(x, y, x == 7320 ? 1200 : 735, 255));
        (*box)->setChecked(y == 2235);
    }
}

void TavoPanel::buildChannelRows() {
    static const char* lineNames[] = {"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "X-v", "Z-v"};
    for (int i = 0; i < 10; ++i) {
        const int y = kRowTop + kRowPitch * i;
        const QString line = QString::fromLatin1(lineNames[i]);
        lineCaption[i] =
            caption(this, line, twips::rect(kCaptionLeft, y, kCaptionWidth, kRowHeight));
        chkSensor[i] = new QCheckBox(line, this);
        chkSensor[i]->setObjectName(QStringLiteral("chkSensor%1").arg(i));
        chkSensor[i]->hide();
        connect(chkSensor[i], &QCheckBox::toggled, this, [this, i] { chkSensor_Click(i); });

        // A verdict has a place of its own in every row; the X-v and Z-v maxima (in g) stand
        // beside theirs, never over them.
        lblTavoOKNG[i] = figure(this, QStringLiteral("lblTavoOKNG%1").arg(i),
                                twips::rect(kVerdictLeft, y, kVerdictWidth, kRowHeight));
        const QRect maxAt = twips::rect(kMaxLeft, y, kMaxWidth, kRowHeight);
        lblMaxTempTarg[i] = figure(this, QStringLiteral("lblMaxTempTarg%1").arg(i), maxAt);
        lblMaxSecTarg[i] = figure(this, QStringLiteral("lblMaxSecTarg%1").arg(i), maxAt);
        lblMaxSecTarg[i]->hide();
        lblMaxTempTarg[i]->setVisible(i >= 8);
        if (i < 8) {
            lblMaxTempTavo[i] = figure(this, QStringLiteral("lblMaxTempTavo%1").arg(i), maxAt);
            lblMaxSecTavo[i] = figure(this, QStringLiteral("lblMaxSecTavo%1").arg(i), maxAt);
            lblMaxTempTavo[i]->hide();
            lblMaxSecTavo[i]->hide();
        }
    }
}

void TavoPanel::buildResults() {
    // Verdicts and limits in the free places of the middle band, each right of its caption.
    auto result = [this](const char* name, const QString& text, int x, int y, int w = 1100,
                         int h = 300, int captionWidth = 1400) {
        caption(this, text, twips::rect(x, y, captionWidth, h));
        return figure(this, QString::fromLatin1(name), twips::rect(x + captionWidth, y, w, h));
    };
    lblGraphOKNG = result("lblGraphOKNG", QStringLiteral("Graph"), 1680, 660);
    lblXvLimit = result("lblXvLimit", QStringLiteral("X-v Limit"), 4500, 660);
    lblTavoTotalOKNG = result("lblTavoTotalOKNG", QStringLiteral("Total"), 1680, 1380);
    lblTavoVibOKNG = result("lblTavoVibOKNG", QStringLiteral("Vibration"), 4500, 1380);
    lblTavoMaxPWI = result("lblTavoMaxPWI", QStringLiteral("Max PWI"), 3780, 1920, 1100, 300, 900);
    lblTavoPWIOKNG = result("lblTavoPWIOKNG", QStringLiteral("PWI"), 6300, 1920, 1100, 300, 900);
    // The PWI verdict pair stands on white, as the cells of the PWI grid do.
    for (QLabel* l : {lblTavoMaxPWI, lblTavoPWIOKNG})
        ui::setBackColor(l, QColor(255, 255, 255));
    // Below the edge of the shorter PWI panel ("View PWI"), between the buttons of the last row.
    lblZvLimit = result("lblZvLimit", QStringLiteral("Z-v Limit"), 4560, 3390, 600, 255);
    // Each limit's note: right of the X-v limit, under the Z-v limit, between the PWI box and
    // "View PWI" (the row of the Z-v limit is full).
    auto note = [this](const char* name, const QRect& at) {
        auto* l = new ElidedLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(at);
        l->setToolTip(VibrationLimitRule());
        return l;
    };
    lblXvLimitNote = note("lblXvLimitNote", twips::rect(7080, 660, 1620, 300));
    lblZvLimitNote = note("lblZvLimitNote", twips::rect(4740, 3660, 1820, 300));
    lblZvLimitNote->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    for (auto [l, name] : {std::pair{&lblTimeBeforePT, "lblTimeBeforePT"},
                           {&lblTimeAfterPT, "lblTimeAfterPT"},
                           {&lblTolBeforePT, "lblTolBeforePT"},
                           {&lblTolAfterPT, "lblTolAfterPT"},
                           {&lblTolPT, "lblTolPT"},
                           {&lblAvePTTime, "lblAvePTTime"},
                           {&lblTargAvePTTime, "lblTargAvePTTime"},
                           {&lblPCBAvePTTime, "lblPCBAvePTTime"}}) {
        *l = ui::makeLabel(this, QString(), QString::fromLatin1(name));
        (*l)->hide();
    }
}

void TavoPanel::buildFileNames() {
    // Each step's file right under its button, in the column the PWI panel never covers; the
    // two Cur PCB files (predicted by step 4 or loaded) under step 4, the project at the top
    // right. A name too long for the column is shortened in its middle, never cut off.
    const QRect at[6] = {twips::rect(8760, 990, 4455, 300),  twips::rect(8760, 1710, 4455, 300),
                         twips::rect(8760, 2430, 4455, 300), twips::rect(8760, 3150, 4455, 300),
                         twips::rect(8760, 3465, 4455, 300), twips::rect(10560, 150, 2655, 300)};
    for (int i = 0; i < 6; ++i) {
        auto* l = new ElidedLabel(this);
        l->setObjectName(QStringLiteral("lblTavoFileName%1").arg(i));
        QFont f = l->font();
        f.setPointSizeF(f.pointSizeF() * 0.85);
        l->setFont(f);
        l->setGeometry(at[i]);
        lblTavoFileName[i] = l;
    }
}

// ---------------------------------------------------------------------------------------------
// What the views and the steps show

void TavoPanel::ShowFullTavoButtons() {
    sscmdViewPWI->setText(ViewPwiCaption(PwiPanelState::Hidden));
    sscmdConvCurTargetGraph->setText(QStringLiteral("3. Load Current Tavo Profile"));
    for (QPushButton* b :
         {sscmdConvRefTolGraph, sscmdConvCurTargetGraph, sscmdTarget2PCB, sscmdDispAllGraph})
        b->setEnabled(true);
    sscmdRunRefPCB1->hide();
}

void TavoPanel::ShowTavoPwiButtons() {
    sscmdViewPWI->setText(ViewPwiCaption(PwiPanelState::Hidden));
    for (QPushButton* b : {sscmdTarget2PCB, sscmdDispAllGraph})
        b->setEnabled(false);
    sscmdRunRefPCB1->show();
    sscmdConvCurTargetGraph->setText(QStringLiteral("3. Run Cur Tavo"));
    enablePwiViewSteps();
}

void TavoPanel::ShowLimitsNotice() {
    // Limits not set judge nothing: the panel says which, as the PWI panel says a paste has none.
    const QString notice = TavoNoLimitsNotice(s_.Options);
    setTitle(notice.isEmpty() ? QStringLiteral("Full Tavo")
                              : QStringLiteral("Full Tavo   \u2013   ") + notice);
}

void TavoPanel::ShowTavoLabels() {
    ShowLimitsNotice();
    const TavoLabels& t = s_.Tavo.Labels;
    put(lblTimeBeforePT, t.lblTimeBeforePT);
    put(lblTimeAfterPT, t.lblTimeAfterPT);
    put(lblTolBeforePT, t.lblTolBeforePT);
    put(lblTolPT, t.lblTolPT);
    put(lblTolAfterPT, t.lblTolAfterPT);
    put(lblXvLimit, t.lblXvLimit);
    put(lblZvLimit, t.lblZvLimit);
    put(lblXvLimitNote, VibrationLimitNote(num::Val(t.lblXvLimit)));
    put(lblZvLimitNote, VibrationLimitNote(num::Val(t.lblZvLimit)));
    put(lblPCBAvePTTime, t.lblPCBAvePTTime);
    put(lblAvePTTime, t.lblAvePTTime);
    put(lblTargAvePTTime, t.lblTargAvePTTime);
    for (size_t i = 0; i < 8; ++i) {
        put(lblMaxTempTavo[i], t.lblMaxTempT[i]);
        put(lblMaxSecTavo[i], t.lblMaxSecT[i]);
    }
    for (size_t i = 0; i < 10; ++i) {
        put(lblMaxTempTarg[i], t.lblMaxTempTarg[i]);
        put(lblMaxSecTarg[i], t.lblMaxSecTarg[i]);
        verdict(lblTavoOKNG[i], t.lblTavoOKNG[i]);
    }
    verdict(lblTavoTotalOKNG, t.lblTavoTotalOKNG);
    verdict(lblTavoVibOKNG, t.lblTavoVibOKNG);
    verdict(lblGraphOKNG, t.lblGraphOKNG);
    for (size_t i = 0; i < 6; ++i)
        put(lblTavoFileName[i], t.lblTavoFileName[i]);
    // A built reference makes the next step usable, in the Tavo PWI view too.
    TavoLabels& L = s_.Tavo.Labels;
    if (L.sscmdConvRefTolGraphEnabled)
        sscmdConvRefTolGraph->setEnabled(true);
    if (L.sscmdConvCurTargetGraphEnabled)
        sscmdConvCurTargetGraph->setEnabled(true);
    L.sscmdConvRefTolGraphEnabled = false;
    L.sscmdConvCurTargetGraphEnabled = false;
    // In the Tavo PWI view a step is usable only while the reference it needs is named: a
    // reference forgotten (another file opened, the panel cleared) takes its step with it.
    if (Step3RunsLive(pwiVisibility_.state()))
        enablePwiViewSteps();
}

void TavoPanel::enablePwiViewSteps() {
    sscmdConvRefTolGraph->setEnabled(!lblTavoFileName[0]->text().isEmpty());
    sscmdConvCurTargetGraph->setEnabled(!lblTavoFileName[1]->text().isEmpty());
}

void TavoPanel::ClearTavoPwiLabels() {
    lblTavoMaxPWI->clear();
    lblTavoPWIOKNG->clear();
}

void TavoPanel::ShowVibrationMaxima(bool shown) {
    lblMaxTempTarg[8]->setVisible(shown);
    lblMaxTempTarg[9]->setVisible(shown);
}

void TavoPanel::chkSensor_Click(int index) {
    if (s_.Graph.SuppressCheckEvents)
        return;
    const bool on = chkSensor[size_t(index)]->isChecked();
    for (int r = 1; r <= 7; ++r)
        s_.Options.CurveShow(r, index + 1) = on ? -1 : 0;
    s_.Graph.SuppressCheckEvents = true;
    graph_.chkColor[size_t(index)]->setChecked(on);
    s_.Graph.SuppressCheckEvents = false;
}

void TavoPanel::SSCommand12_Click() {
    ShowTavoOptions(*window());
}

void TavoPanel::ShowTavoOptions(QWidget& opener) {
    // Not modal: the graph window stays usable; a second press brings the open one forward.
    if (!tavoOptions_) {
        auto* w = new frmTavoOptions(s_, window());
        w->limitsChanged = [this] { graph_.RepaintFrame(); };
        tavoOptions_ = w;
    }
    ShowWithOpener(*tavoOptions_, opener);
}

void TavoPanel::sscmdViewPWI_Click() {
    pwiVisibility_.toggle(sscmdViewPWI);
}

QDialog* TavoPanel::projectWindow() const {
    return project_.data();
}

} // namespace tavo
