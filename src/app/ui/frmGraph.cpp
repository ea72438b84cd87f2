// The graph window's construction: where each panel and control sits, and how the graph, the
// analyses, the Tavo panels, the checker operations and the live run are wired to the window.

#include "app/ui/frmGraph.h"

#include "analysis/ui/analysis_ui.h"
#include "analysis/ui/pwi_panel.h"
#include "analysis/ui/temp_zone_panel.h"
#include "app/ui/artwork.h"
#include "app/ui/frmInform.h"
#include "app/ui/frmPopUpMenu.h"
#include "device/serial_link.h"
#include "graph/ui/graph_ui.h"
#include "live/ui/frmRealDisplay.h"
#include "model/app_state.h"
#include "model/settings_header.h"
#include "model/spec_record.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/twips.h"
#include "platform/ui/panel_widgets.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/window_rules.h"
#include "report/ui/frmExcelConvert.h"
#include "report/ui/print_commands.h"
#include "tavo/panel_rules.h"
#include "tavo/ui/pwi_panel_visibility.h"
#include "tavo/ui/simulation_view.h"
#include "tavo/ui/tavo_panel.h"
#include "tavo/ui/tavo_ui_common.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Panel geometry is kept in twips as the window was drawn.
constexpr int kPanelWidth = 13335;
constexpr int kPanelHeight = 4215; // the Tavo panel, and the PWI panel in the Tavo PWI view
constexpr int kSimulationHeight = 2775;
} // namespace

frmGraph::frmGraph(AppState& state, QWidget* parent) : QMainWindow(parent), s_(state) {
    setObjectName(QStringLiteral("frmGraph"));
    EnterPressesNoDefaultButton(*this);
    setWindowTitle(caption());
    setWindowIcon(artwork::appIcon());

    graph = new GraphUi(s_, this);
    analysis = new AnalysisUi(s_, *graph, this);

    buildMenus();
    buildToolbar();
    buildPanels();
    connectParts();
    connectTavo();

    // A sensible first size: the panels and legend in full, the graph taking the rest. A screen
    // that cannot hold it with the window manager's title bar and borders (a laptop's) gets
    // the window maximised, so that nothing starts off-screen.
    QSize size(1320, 900);
    if (QScreen* screen = QApplication::primaryScreen()) {
        const QSize room = screen->availableGeometry().size() - QSize(16, 48);
        if (room.width() < size.width() || room.height() < size.height()) {
            size = size.boundedTo(room).expandedTo(minimumSizeHint());
            setWindowState(windowState() | Qt::WindowMaximized);
        }
    }
    resize(size);

    Timer2.setSingleShot(true);
    Timer2.setInterval(100);
    connect(&Timer2, &QTimer::timeout, this, &frmGraph::Timer2_Timer);
    Timer1.setSingleShot(true);
    Timer1.setInterval(200);
    connect(&Timer1, &QTimer::timeout, this, &frmGraph::Timer1_Timer);

    Form_Load();
    Timer2.start();
    Timer1.start();
}

frmGraph::~frmGraph() {
    // The box that has the focus loses it as the children go and says its editing finished; by
    // then this window is half destroyed and has nothing to check.
    txtStartTemp->disconnect(this);
    delete popup_.data();
}

QString frmGraph::caption() {
    return QStringLiteral("Tavo Ruroderu v3.10") + QString(38, u' ') +
           QStringLiteral("*** Graph Display ***") + QString(44, u' ') +
           QStringLiteral("www.tavo-ruroderu.example");
}

// ---------------------------------------------------------------------------------------------
// Layout

void frmGraph::buildPanels() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* main = new QVBoxLayout(central);
    main->setContentsMargins(6, 4, 6, 4);
    main->setSpacing(4);

    // Upper band: the five panels over one another, then the view, model and paste choices.
    auto* upper = new QHBoxLayout;
    main->addLayout(upper);
    auto* panelHost = new QWidget(central);
    panelHost->setObjectName(QStringLiteral("panelHost"));
    panelHost->setFixedSize(twips::px(kPanelWidth), twips::px(kPanelHeight));
    upper->addWidget(panelHost, 0, Qt::AlignTop);

    ssframeTime = new QGroupBox(QStringLiteral("Time Analysis"), panelHost);
    ssframeTime->setObjectName(QStringLiteral("ssframeTime"));
    ssframeTime->setAutoFillBackground(true);
    auto* time = new QVBoxLayout(ssframeTime);
    time->setContentsMargins(4, 4, 4, 4);
    time->addWidget(graph->timeAnalysisArea());

    pwiVisibility = std::make_unique<tavo::PwiPanelVisibility>();
    ssframePWI = analysis->ssframePWI;
    ssframeTempZone = analysis->ssframeTempZone;
    ssframeTavo = new tavo::TavoPanel(s_, *graph, *analysis, *pwiVisibility, panelHost);
    ssframeSimulation = new tavo::SimulationView(s_, *graph, *analysis, *pwiVisibility, panelHost);
    pwiVisibility->setFrame(ssframePWI);
    for (auto [panel, height] : {std::pair<QWidget*, int>{ssframeTime, kPanelHeight},
                                 {ssframeTavo, kPanelHeight},
                                 {ssframeTempZone, kPanelHeight},
                                 {ssframeSimulation, kSimulationHeight}}) {
        panel->setParent(panelHost);
        panel->setGeometry(twips::rect(0, 0, kPanelWidth, height));
    }
    ssframePWI->setParent(panelHost);
    ssframePWI->setGeometry(twips::rect(0, 0, tavo::kPwiPanelWidth, kPanelHeight));
    ssframePWI->raise();

    buildChoices(upper);
    upper->addStretch(1);

    // Lower band: the graph grows with the window; legend and window boxes beside it.
    auto* lower = new QHBoxLayout;
    main->addLayout(lower, 1);
    auto* plotColumn = new QVBoxLayout;
    plotColumn->addWidget(graph->plotArea(), 1);
    auto* boxes = new QHBoxLayout;
    graph->windowBoxArea()->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    boxes->addWidget(graph->windowBoxArea());
    boxes->addStretch(1);
    plotColumn->addLayout(boxes);
    lower->addLayout(plotColumn, 1);
    auto* side = new QVBoxLayout;
    graph->legendArea()->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    side->addWidget(graph->legendArea());
    // The sets drawn are listed in the room under the legend, which the list never enlarges.
    side->addWidget(graph->setNameArea(), 1);
    lower->addLayout(side);
    // The file and logger line runs under the graph and the legend both: a long file name takes
    // the whole width the window has before it is shortened.
    buildStatusLine(main);

    // Remote start and stop and the zone table are hidden; their handlers work once a button
    // is shown.
    SSCommand1 = new QPushButton(QStringLiteral("Zone Table "), this);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    SSCommand2 = new QPushButton(QStringLiteral("Remote Start "), this);
    SSCommand2->setObjectName(QStringLiteral("SSCommand2"));
    SSCommand8 = new QPushButton(QStringLiteral("Remote Stop"), this);
    SSCommand8->setObjectName(QStringLiteral("SSCommand8"));
    for (QPushButton* b : {SSCommand1, SSCommand2, SSCommand8})
        b->hide();
}

void frmGraph::buildChoices(QBoxLayout* into) {
    QWidget* central = centralWidget();
    auto* choices = new QVBoxLayout;
    into->addLayout(choices);

    auto* views = new QGroupBox(QStringLiteral("View"), central);
    auto* viewGrid = new QGridLayout(views);
    auto opt = [&](QRadioButton*& o, const char* name, const QString& text, int row, int col) {
        o = new QRadioButton(text, views);
        o->setObjectName(QString::fromLatin1(name));
        viewGrid->addWidget(o, row, col);
    };
    opt(OptCursorInform, "OptCursorInform", QStringLiteral("Time Anaysis"), 0, 0);
    opt(OptTavo, "OptTavo", QStringLiteral("Full Tavo"), 1, 0);
    opt(OptPWI, "OptPWI", QStringLiteral("Tavo PWI"), 2, 0);
    opt(OptTempZone, "OptTempZone", QStringLiteral("Temp Zone"), 0, 1);
    opt(OptSimulation, "OptSimulation", QStringLiteral("Simulation"), 1, 1);
    OptPWI->setChecked(true);
    choices->addWidget(views);

    auto* models = new QHBoxLayout;
    auto modelGroup = [&](const char* name, const QString& title, auto& options) {
        auto* frame = new QGroupBox(title, central);
        frame->setObjectName(QString::fromLatin1(name));
        auto* grid = new QGridLayout(frame);
        for (int i = 0; i < int(options.size()); ++i) {
            options[size_t(i)] =
                new QRadioButton(QString::fromLatin1(DeviceModelTable(i).tag), frame);
            grid->addWidget(options[size_t(i)], i / 2, i % 2);
        }
        models->addWidget(frame);
    };
    modelGroup("Frame2", QStringLiteral("Ref PCB"), OptPCBProfile);
    modelGroup("Frame3", QStringLiteral("Tavo"), OptTavoProfile);
    for (int i = 0; i < 4; ++i)
        OptPCBProfile[size_t(i)]->setObjectName(QStringLiteral("OptPCBProfile%1").arg(i));
    for (int i = 0; i < 3; ++i)
        OptTavoProfile[size_t(i)]->setObjectName(QStringLiteral("OptTavoProfile%1").arg(i));
    OptPCBProfile[0]->setChecked(true);
    OptTavoProfile[0]->setChecked(true);
    choices->addLayout(models);

    auto* pasteRow = new QGridLayout;
    pasteRow->addWidget(new QLabel(QStringLiteral("Solder Paste"), central), 0, 0);
    cboSolderPaste = new QComboBox(central);
    cboSolderPaste->setObjectName(QStringLiteral("cboSolderPaste"));
    cboSolderPaste->setMinimumContentsLength(14);
    pasteRow->addWidget(cboSolderPaste, 0, 1);
    pasteRow->addWidget(new QLabel(QStringLiteral("Start Temp ('C)"), central), 1, 0);
    txtStartTemp = new QLineEdit(central);
    txtStartTemp->setObjectName(QStringLiteral("txtStartTemp"));
    txtStartTemp->setMaximumWidth(80);
    connect(txtStartTemp, &QLineEdit::editingFinished, this, [this] { txtStartTemp_Entered(); });
    pasteRow->addWidget(txtStartTemp, 1, 1, Qt::AlignLeft);
    choices->addLayout(pasteRow);
    choices->addStretch(1);
}

void frmGraph::buildStatusLine(QBoxLayout* into) {
    QWidget* central = centralWidget();
    auto* info = new QHBoxLayout;
    into->addLayout(info);
    auto label = [central](const char* name) {
        return ui::makeLabel(central, QString(), QString::fromLatin1(name));
    };
    // A long path must not widen the window or run into the date: the name takes the room the
    // row leaves and is shortened in its middle when that is too little.
    lblFileName = new ElidedLabel(central);
    lblFileName->setObjectName(QStringLiteral("lblFileName"));
    lblFileName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblFileTime = label("lblFileTime");
    lblFileTime->setMinimumWidth(
        lblFileTime->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00  00:00:00")) + 8);
    lblSampleTime = label("lblSampleTime");
    lblTotalSamples = label("lblTotalSamples");
    lblMaxIntTemp = label("lblMaxIntTemp");
    lblBatVolt = label("lblBatVolt");
    for (QLabel* l : {lblMaxIntTemp, lblBatVolt}) {
        l->setAutoFillBackground(true);
        l->setMinimumWidth(48);
        l->setAlignment(Qt::AlignCenter);
    }
    info->addWidget(new QLabel(QStringLiteral("File:"), central));
    info->addWidget(lblFileName, 1);
    info->addSpacing(12);
    info->addWidget(lblFileTime);
    info->addSpacing(12);
    info->addWidget(new QLabel(QStringLiteral("Sampling"), central));
    info->addWidget(lblSampleTime);
    info->addSpacing(8);
    info->addWidget(new QLabel(QStringLiteral("Samples"), central));
    info->addWidget(lblTotalSamples);
    info->addSpacing(8);
    info->addWidget(new QLabel(QStringLiteral("Int. Temp ('C)"), central));
    info->addWidget(lblMaxIntTemp);
    info->addWidget(new QLabel(QStringLiteral("Battery (V)"), central));
    info->addWidget(lblBatVolt);
}

bool frmGraph::txtStartTemp_Entered() {
    // A start temperature that cannot be stored is refused as the box is left, by its name, and
    // the box shows the stored value again, so no reader takes it for 0.
    const settings::StartTempEntry e = settings::StartTempFromBox(txtStartTemp->text());
    if (e.x10) {
        // Another start temperature lines the curves up anew, and what is worked out from where
        // they start follows, as a fresh start with it would show them.
        if (s_.GraphInitDone && txtStartTemp->text() != startTempDrawn_) {
            startTempDrawn_ = txtStartTemp->text();
            graph->StartTempChanged();
            ShowResultsOfNewProfile();
        }
        return true;
    }
    txtStartTemp->setText(settings::StartTempText(s_.Options.StartTempX10));
    s_.Dialogs->msgBox(e.refusal, dlg::Buttons::Ok, dlg::Icon::Exclamation,
                       QStringLiteral("Alarm Message"), this);
    return false;
}

bool frmGraph::TakeTypedValues() {
    // The boxes whose text counts once it is left: a toolbar button takes no focus, so a print
    // from it would otherwise print what the box held before it was typed into.
    return txtStartTemp_Entered() && analysis->TakeTypedZoneLimits();
}

// ---------------------------------------------------------------------------------------------
// Wiring

// The window's own controls to their handlers, and what the graph, the analyses and the checker
// operations need of the window.
void frmGraph::connectParts() {
    // A view handler runs when the user switches its option on.
    auto onClick = [this](QRadioButton* o, void (frmGraph::*handler)()) {
        connect(o, &QRadioButton::clicked, this, [this, o, handler] {
            if (o->isChecked())
                (this->*handler)();
        });
    };
    onClick(OptCursorInform, &frmGraph::OptCursorInform_Click);
    onClick(OptTavo, &frmGraph::OptTavo_Click);
    onClick(OptPWI, &frmGraph::OptPWI_Click);
    onClick(OptTempZone, &frmGraph::OptTempZone_Click);
    onClick(OptSimulation, &frmGraph::OptSimulation_Click);
    // Another view chosen leaves the Simulation view, whichever panel a redraw has shown since
    // (a file loaded in it shows the Tavo panels while the option stays chosen).
    connect(OptSimulation, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            ssframeSimulation->LeaveView();
    });
    for (int i = 0; i < 4; ++i)
        connect(OptPCBProfile[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                OptPCBProfile_Click(i);
        });
    for (int i = 0; i < 3; ++i)
        connect(OptTavoProfile[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                OptTavoProfile_Click(i);
        });
    connect(cboSolderPaste, &QComboBox::activated, this, [this] { cboSolderPaste_Click(); });
    connect(SSCommand1, &QPushButton::clicked, this, [this] { analysis->ShowZoneTable(); });
    connect(SSCommand2, &QPushButton::clicked, this, &frmGraph::SSCommand2_Click);
    connect(SSCommand8, &QPushButton::clicked, this, &frmGraph::SSCommand8_Click);

    graph->requestRedraw = [this] { Timer2.start(); };
    graph->simulationViewSelected = [this] { return OptSimulation->isChecked(); };
    graph->cvDeltaIndex = [this] { return ssframeSimulation->cvDeltaIndex(); };
    graph->anyPcbBoxChecked = [this] {
        const JudgeChecks j = ssframeTavo->judgeChecks();
        return j.chkRefPCB || j.chkTargetPCB || j.chkTolPCB;
    };
    graph->startTempText = [this] { return txtStartTemp->text(); };
    graph->settingsTakenFromProfile = [this] { ShowSettingsTaken(); };
    graph->shellLabel = [this](const QString& name) -> QLabel* {
        for (QLabel* l :
             std::initializer_list<QLabel*>{lblSampleTime, lblTotalSamples, lblMaxIntTemp,
                                            lblBatVolt, lblFileName, lblFileTime})
            if (l->objectName() == name)
                return l;
        return findChild<QLabel*>(name);
    };
    graph->showPopupMenu = [this](double x, double y) {
        const QPoint at(PictureBox::toPixel(x), PictureBox::toPixel(y));
        // Opening the menu runs its Click first, which shows the pop-up window.
        mnuPopup->popup(graph->picGraph->mapToGlobal(at));
    };
    graph->chkColorChanged = [this](int index, bool on) {
        s_.Graph.SuppressCheckEvents = true;
        ssframeTavo->chkSensor[size_t(index)]->setChecked(on);
        s_.Graph.SuppressCheckEvents = false;
    };

    graph->linesShownChanged = [this] { ShowResultsOfNewProfile(); };
    analysis->limitsChanged = [this] { ShowResultsOfNewProfile(); };
    analysis->pasteListChanged = [this] {
        // The items come from the specification table; selecting the stored choice here runs
        // no selection handler, the analysis applies the selection itself.
        const QSignalBlocker block(cboSolderPaste);
        cboSolderPaste->clear();
        cboSolderPaste->addItems(PasteListItems(s_.Specs));
        cboSolderPaste->setCurrentIndex(s_.Options.SolderPasteIdx);
    };
    analysis->tavoPwiTicked = [this] { return ssframeTavo->chkTavoPWI->isChecked(); };
    analysis->tavoFileShown = [this] {
        for (int i = 0; i <= 4; ++i)
            if (!ssframeTavo->lblTavoFileName[size_t(i)]->text().isEmpty())
                return true;
        return false;
    };
    analysis->simulationViewSelected = [this] { return OptSimulation->isChecked(); };
    analysis->legendGreyed = [this](int channel) { return graph->legendGreyed(channel - 1); };
    analysis->lblTavoMaxPWI = ssframeTavo->lblTavoMaxPWI;
    analysis->lblTavoPWIOKNG = ssframeTavo->lblTavoPWIOKNG;

    using Legend = GraphWindowHooks::Legend;
    s_.Device.GraphHooks.setLegend = [this](int box, Legend look, int32_t pen) {
        if (box < 0 || box > 9)
            return;
        switch (look) {
        case Legend::Used:
            graph->setLegendLine(box, colorFromRecord(pen), false);
            break;
        case Legend::Off:
            // A plain button-face box: the line vanishes into its background.
            graph->setLegendLine(box, GraphUi::buttonFace(), true);
            break;
        case Legend::NotConnected:
            graph->setLegendLine(box, colorFromRecord(pen), true);
            return;
        }
        graph->chkColor[size_t(box)]->setEnabled(look == Legend::Used);
        graph->sscmdColor[size_t(box)]->setEnabled(look == Legend::Used);
    };
    s_.Device.GraphHooks.setFileLabels = [this](const QString& name, const QString& time) {
        lblFileName->setText(name);
        lblFileTime->setText(time);
    };
    s_.Live.Hooks.graph = graph;
    s_.Live.Hooks.analysis = analysis;
    s_.Live.Hooks.fullTavoView = [this] { return OptTavo->isChecked(); };
    s_.Live.Hooks.tavoPwiView = [this] { return OptPWI->isChecked(); };
    s_.Live.Hooks.tavoPwiTicked = [this] { return ssframeTavo->chkTavoPWI->isChecked(); };
    s_.Live.Hooks.judgeChecks = [this](JudgeChecks& j) { j = ssframeTavo->judgeChecks(); };
    s_.Device.GraphHooks.setLegendShown = [this](int box, bool shown) {
        if (box >= 0 && box <= 9)
            graph->chkColor[size_t(box)]->setChecked(shown);
    };
    s_.Device.GraphHooks.setSampleLabels = [this](const QString& time, const QString& count) {
        lblSampleTime->setText(time);
        lblTotalSamples->setText(count);
    };
    s_.Device.GraphHooks.startTempText = [this] { return txtStartTemp->text(); };
    s_.Device.GraphHooks.measuredRunEmptied = [this] { ShowMeasuredRunEmptied(); };
    // The factory window's keys into the shell, the analysis, the export and the Tavo options.
    s_.Device.FactoryHooks.showProductInform = [this](QWidget* opener) {
        ShowProductInform(opener);
    };
    s_.Device.FactoryHooks.showTavoOptions = [this](QWidget* opener) {
        ssframeTavo->ShowTavoOptions(opener ? *opener : *this);
    };
    s_.Device.FactoryHooks.showPwiOptions = [this](QWidget* opener) {
        analysis->ShowSpecEditor(opener ? *opener : *this);
    };
    s_.Device.FactoryHooks.showExcelConvert = [this](QWidget* opener) {
        if (TakeTypedValues())
            OpenExcelConvert(s_, lblFileTime->text(), opener ? opener : this);
    };
}

// The Tavo panel and the Simulation view: what the comparison needs of the window, and what the
// panels ask of it.
void frmGraph::connectTavo() {
    tavo::TavoPanel* tavoPanel = ssframeTavo;
    TavoHooks& h = s_.Tavo.Hooks;
    h.labelsChanged = [tavoPanel] { tavoPanel->ShowTavoLabels(); };
    h.legendGreyed = [this](int box) { return graph->legendGreyed(box); };
    h.tavoPwiTicked = [tavoPanel] { return tavoPanel->chkTavoPWI->isChecked(); };
    h.tavoViewSelected = [this] { return OptTavo->isChecked() || OptPWI->isChecked(); };
    h.fileNameCaption = [this] { return lblFileName->text(); };
    h.showLoadedProfile = [this] { graph->ShowLoadedProfile(); };
    h.clearPwiTable = [this] { analysis->ClearPwiTable(); };
    h.clearPwiRecords = [this] { analysis->ClearPwiRecords(); };
    h.clearTavoPwiLabels = [tavoPanel] { tavoPanel->ClearTavoPwiLabels(); };
    h.storeRefPcbPwi = [this] { tavo::StoreSlot1Pwi(s_, *analysis, PwiRecRefPcb); };
    h.forgetSimulationBaseline = [this] { ssframeSimulation->ForgetBaseline(); };
    h.comparisonFileLoaded = [this](int slot) { tavo::ForgetStepsOfSlot(s_, slot); };
    h.pwiGridForgotten = [this](int index) {
        if (index >= 0 && index <= 4 && ssframePWI->OptPWIRef[size_t(index)]->isChecked())
            analysis->ShowPwiResults(index);
    };
    h.redrawJudged = [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        graph->DrawFullProfileGraph();
        graph->DrawProfileCurves();
        QApplication::restoreOverrideCursor();
        // The legend shows the Cur PCB colours of the judged lines.
        for (int c = 1; c <= 8; ++c)
            graph->setLegendLine(c - 1, colorFromRecord(s_.Options.CurveColor(7, c)),
                                 graph->legendGreyed(c - 1));
    };

    tavoPanel->simulationViewSelected = [this] { return OptSimulation->isChecked(); };
    tavoPanel->runLiveWindow = [this] { ShowLiveRunWindow(s_, this); };
    connect(tavoPanel, &tavo::TavoPanel::tavoClearClicked, this, &frmGraph::sscmdTavoClear_Click);
    connect(tavoPanel, &tavo::TavoPanel::fileCaptionChanged, lblFileName, &QLabel::setText);
    connect(tavoPanel, &tavo::TavoPanel::fileTimeChanged, lblFileTime, &QLabel::setText);
}

// ---------------------------------------------------------------------------------------------
// Activation and shut-down

void frmGraph::Form_Activate() {
    const auto& g = s_.Graph;
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (g.ZoomInMode)
        shape = Qt::SizeAllCursor;
    else if (g.ZoomOutMode)
        shape = Qt::ForbiddenCursor;
    else if (g.CursorStep != 0)
        shape = Qt::WhatsThisCursor;
    setCursor(shape);
}

void frmGraph::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void frmGraph::ShutDownSteps() {
    const QScopedValueRollback underWay(shutDownUnderWay_, true);
    // The start temperature is held within its field, so the shut-down always completes; a box
    // that holds no number stores nothing.
    s_.Options.StartTempX10 =
        settings::StartTempX10ForShutDown(txtStartTemp->text(), s_.Options.StartTempX10);
    QString error;
    if (!WriteSettingsFile(s_, &error) && s_.Dialogs && !settingsSaveFailureShown_) {
        settingsSaveFailureShown_ = true;
        s_.Dialogs->msgBox(files::writeFailureText(SettingsFilePath(s_), error), dlg::Buttons::Ok,
                           dlg::Icon::Critical, QStringLiteral("File Save"), this);
    }
    if (s_.Device.Link) // the program's one serial port
        s_.Device.Link->close();
}

void frmGraph::closeEvent(QCloseEvent* e) {
    ShutDownSteps();
    // The other windows end with the program; their own closing steps do not run.
    delete popup_.data();
    delete inform_.data();
    e->accept();
    shutDownDone_ = true;
    emit programEnded();
}
