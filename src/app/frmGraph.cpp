/*
 * The main graph window: it builds the menus, toolbar, overlapping analysis panels, view and model
 * options and status labels, then hands other modules lambdas through the hook tables in AppState
 * so they can read and drive these controls without knowing the window. Two single-shot timers do
 * the drawing: Timer2 (100 ms) runs the one-time setup on its first tick and then a full profile
 * redraw, and Timer1 (200 ms) draws the live frame and rearms itself while a live run is active.
 * File Open, Save and Save As hand the work to the datafile functions and only show their outcome.
 * The view options decide which panel inside panelHost is visible, and the model options rebuild
 * the legend from the chosen channel mask.
 */
#include "app/frmGraph.h"

#include "analysis/analysis_ui.h"
#include "analysis/tavo_pwi_panel.h"
#include "analysis/temp_zone_panel.h"
#include "app/artwork.h"
#include "app/data_file_commands.h"
#include "app/frmInform.h"
#include "app/frmPopUpMenu.h"
#include "app/graph_window_logic.h"
#include "device/frmMain.h"
#include "device/frmNormalDisplay.h"
#include "device/remote_control.h"
#include "graph/graph_ui.h"
#include "live/frmRealDisplay.h"
#include "model/app_state.h"
#include "model/spec_record.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/numeric.h"
#include "platform/panel_widgets.h"
#include "platform/picture_box.h"
#include "report/frmExcelConvert.h"
#include "tavo/frmTavoOptions.h"
#include "tavo/pwi_panel.h"
#include "tavo/simulation_view.h"
#include "tavo/tavo_panel.h"
#include "tavo/tavo_ui_common.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Panel geometry is kept in twips as the window was drawn; 15 twips to the pixel.
QRect tw(int x, int y, int w, int h) {
    // Integer division truncates, so any remainder below 15 twips is lost: 2775 gives 185 px and
    // 8655 gives 577 px.
    return QRect(x / 15, y / 15, w / 15, h / 15);
}
// 13335 twips is 889 px, and 4215 twips is 281 px; panelHost is fixed at this size and every panel
// is placed at its origin.
constexpr int kPanelWidth = 13335;
constexpr int kPanelHeight = 4215; // the Tavo panel, and the PWI panel in the Tavo PWI view

// The object name matters: shellLabel and findChild look these labels up by name.
QLabel* label(QWidget* parent, const QString& name, const QString& text = QString()) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}
} // namespace

// The build order matters. GraphUi has to exist before AnalysisUi, which takes a reference to it.
// The menus have to exist before the toolbar, whose keys read each menu action. The panels have to
// exist before connectParts and connectTavo, which read panel members such as lblTavoMaxPWI and
// lblFileName straight away.
frmGraph::frmGraph(AppState& state, QWidget* parent) : QMainWindow(parent), s_(state) {
    setObjectName(QStringLiteral("frmGraph"));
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
    // The available geometry leaves out task bars, and 16 by 48 px more is kept free for the
    // frame. With 1366x728 available, the room is 1350x680, which is too short for 900, so the
    // size becomes 1320x680 (raised to the minimum size hint if needed) and the window starts
    // maximised.
    if (QScreen* screen = QApplication::primaryScreen()) {
        const QSize room = screen->availableGeometry().size() - QSize(16, 48);
        if (room.width() < size.width() || room.height() < size.height()) {
            size = size.boundedTo(room).expandedTo(minimumSizeHint());
            setWindowState(windowState() | Qt::WindowMaximized);
        }
    }
    // Even for a maximised window the resize still sets the normal size that un-maximising returns
    // to.
    resize(size);

    // Both timers are single-shot, and start() on a running QTimer restarts it, so several redraw
    // requests inside 100 ms collapse into one Timer2 tick.
    Timer2.setSingleShot(true);
    Timer2.setInterval(100);
    connect(&Timer2, &QTimer::timeout, this, &frmGraph::Timer2_Timer);
    Timer1.setSingleShot(true);
    Timer1.setInterval(200);
    connect(&Timer1, &QTimer::timeout, this, &frmGraph::Timer1_Timer);

    // FormLoad runs before either timer starts, so the first ticks find the zoom and cursor state
    // reset and the Tavo panel already prepared.
    FormLoad();
    Timer2.start();
    Timer1.start();
}

// When popup_ holds no window the pointer is null, and deleting a null pointer does nothing.
frmGraph::~frmGraph() {
    delete popup_.data();
}

// The runs of 38 and 44 spaces spread the three parts of the caption across the title bar.
QString frmGraph::caption() {
    return QStringLiteral("Tavo Ruroderu v3.10") + QString(38, u' ') +
           QStringLiteral("*** Graph Display ***") + QString(44, u' ') +
           QStringLiteral("www.tavo-ruroderu.example");
}

// ---------------------------------------------------------------------------------------------
// Construction

// What the graph, the analyses and the checker operations need of the controls this window owns.
void frmGraph::connectParts() {
    // Every redraw request restarts Timer2, so a burst of requests ends in a single Timer2_Timer
    // 100 ms after the last one.
    graph->requestRedraw = [this] { Timer2.start(); };
    graph->simulationViewSelected = [this] { return OptSimulation->isChecked(); };
    graph->cvDeltaIndex = [this] {
        // The list is filled when the Simulation view first shows; until then no change is set.
        return ssframeSimulation->cvDeltaIndex();
    };
    // True when any one of the Ref, Target or Tol PCB judge boxes on the Tavo panel is ticked.
    graph->anyPcbBoxChecked = [this] {
        const JudgeChecks j = ssframeTavo->judgeChecks();
        return j.chkRefPCB || j.chkTargetPCB || j.chkTolPCB;
    };
    graph->startTempText = [this] { return txtStartTemp->text(); };
    // The six shell labels are matched by object name first; any other name falls back to a search
    // of the window's children, which returns null when no child has it.
    graph->shellLabel = [this](const QString& name) -> QLabel* {
        for (QLabel* l :
             {lblSampleTime, lblTotalSamples, lblMaxIntTemp, lblBatVolt, lblFileName, lblFileTime})
            if (l->objectName() == name)
                return l;
        return findChild<QLabel*>(name);
    };
    // x and y are in the graph's own units, so they go through PictureBox::toPixel before being
    // mapped from picGraph to screen coordinates; the menu then opens under the click.
    graph->showPopupMenu = [this](double x, double y) {
        const QPoint at(PictureBox::toPixel(x), PictureBox::toPixel(y));
        // Opening the menu runs its Click first, which shows the pop-up window.
        mnuPopup->popup(graph->picGraph->mapToGlobal(at));
    };
    // SuppressCheckEvents is raised only for the programmatic setChecked on the Tavo sensor box,
    // so code that reads the flag can tell this mirrored tick from a user's.
    graph->chkColorChanged = [this](int index, bool on) {
        s_.Graph.SuppressCheckEvents = true;
        ssframeTavo->chkSensor[size_t(index)]->setChecked(on);
        s_.Graph.SuppressCheckEvents = false;
    };

    analysis->pasteListChanged = [this] {
        // The items come from the specification table; selecting the stored choice here runs
        // no selection handler, the analysis applies the selection itself.
        const QSignalBlocker block(cboSolderPaste);
        cboSolderPaste->clear();
        cboSolderPaste->addItems(PasteListItems(s_.Specs));
        cboSolderPaste->setCurrentIndex(s_.Options.SolderPasteIdx);
    };
    analysis->tavoPwiTicked = [this] { return ssframeTavo->chkTavoPWI->isChecked(); };
    // True as soon as any of the five Tavo file-name labels (indices 0 to 4) shows text.
    analysis->tavoFileShown = [this] {
        for (int i = 0; i <= 4; ++i)
            if (!ssframeTavo->lblTavoFileName[size_t(i)]->text().isEmpty())
                return true;
        return false;
    };
    analysis->simulationViewSelected = [this] { return OptSimulation->isChecked(); };
    // The analysis passes 1-based channels and the graph takes 0-based boxes, so channel 3 asks
    // about box 2.
    analysis->legendGreyed = [this](int channel) { return graph->legendGreyed(channel - 1); };
    analysis->lblTavoMaxPWI = ssframeTavo->lblTavoMaxPWI;
    analysis->lblTavoPWIOKNG = ssframeTavo->lblTavoPWIOKNG;

    using Legend = GraphWindowHooks::Legend;
    // Only boxes 0 to 9 are accepted. Used draws the pen colour and enables the box; Off draws
    // button face, greyed, and disables it. NotConnected draws the pen colour greyed and returns
    // before the enable step, so its tick box and colour button keep whatever enabled state they
    // had.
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
    // The live run reaches the graph and the analyses through these pointers, and the view
    // questions through the lambdas that follow.
    s_.Live.Hooks.graph = graph;
    s_.Live.Hooks.analysis = analysis;
    s_.Live.Hooks.fullTavoView = [this] { return OptTavo->isChecked(); };
    s_.Live.Hooks.tavoPwiView = [this] { return OptPWI->isChecked(); };
    s_.Live.Hooks.tavoPwiTicked = [this] { return ssframeTavo->chkTavoPWI->isChecked(); };
    s_.Live.Hooks.judgeChecks = [this](JudgeChecks& j) { j = ssframeTavo->judgeChecks(); };
    // Boxes outside 0 to 9 are ignored.
    s_.Device.GraphHooks.setLegendShown = [this](int box, bool shown) {
        if (box >= 0 && box <= 9)
            graph->chkColor[size_t(box)]->setChecked(shown);
    };
    s_.Device.GraphHooks.setSampleLabels = [this](const QString& time, const QString& count) {
        lblSampleTime->setText(time);
        lblTotalSamples->setText(count);
    };
    // This gives the device side the same start temperature text the graph reads through its own
    // startTempText.
    s_.Device.GraphHooks.startTempText = [this] { return txtStartTemp->text(); };
    // The factory window's keys into the shell, the analysis, the export and the Tavo options.
    s_.Device.FactoryHooks.showProductInform = [this] { ShowProductInform(); };
    s_.Device.FactoryHooks.showTavoOptions = [this] { ssframeTavo->SSCommand12_Click(); };
    s_.Device.FactoryHooks.showPwiOptions = [this] { analysis->ShowSpecEditor(); };
    // The export receives the time label's current text as the run time, so it follows whatever
    // the last Open, redraw or Tavo panel put there.
    s_.Device.FactoryHooks.showExcelConvert = [this] {
        OpenExcelConvert(s_, lblFileTime->text(), this);
    };
}

// The PWI panel's state, the Tavo workflow and the Simulation view over this window's controls.
void frmGraph::buildMenus() {
    // act is taken by reference, so each member action pointer is filled in here; buildToolbar
    // later dereferences these pointers to mirror their enabled state.
    auto add = [this](QMenu* menu, QAction*& act, const char* name, const QString& text,
                      auto handler) {
        act = menu->addAction(text);
        act->setObjectName(QString::fromLatin1(name));
        connect(act, &QAction::triggered, this, handler);
    };
    mnuFile = menuBar()->addMenu(QStringLiteral("File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    add(mnuFile, mnuFileOpen, "mnuFileOpen", QStringLiteral("Open"),
        [this] { mnuFileOpen_Click(); });
    add(mnuFile, mnuFileSave, "mnuFileSave", QStringLiteral("Save"),
        [this] { mnuFileSave_Click(); });
    add(mnuFile, mnuFileSaveAs, "mnuFileSaveAs", QStringLiteral("Save As"),
        [this] { mnuFileSaveAs_Click(); });
    add(mnuFile, mnuFileExcelConv, "mnuFileExcelConv", QStringLiteral("Convert to Excel Data"),
        [this] { OpenExcelConvert(s_, lblFileTime->text(), this); });
    add(mnuFile, mnuFilePrint, "mnuFilePrint", QStringLiteral("Print"),
        [this] { mnuFilePrint_Click(); });
    add(mnuFile, mnuFilePrinterSetting, "mnuFilePrinterSetting", QStringLiteral("Printer Setting"),
        [this] { mnuFilePrinterSetting_Click(); });
    add(mnuFile, mnuFileSaveGraph, "mnuFileSaveGraph", QStringLiteral("Save Graph"),
        [this] { mnuFileSaveGraph_Click(); });
    add(mnuFile, mnuFileExit, "mnuFileExit", QStringLiteral("Exit"),
        [this] { mnuFileExit_Click(); });

    mnuView = menuBar()->addMenu(QStringLiteral("View"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    add(mnuView, mnuViewZoomIn, "mnuViewZoomIn", QStringLiteral("Zoom In"),
        [this] { graph->mnuViewZoomIn(); });
    add(mnuView, mnuViewZoomOut, "mnuViewZoomOut", QStringLiteral("Zoom Out"),
        [this] { graph->mnuViewZoomOut(); });
    add(mnuView, mnuViewZoom100, "mnuViewZoom100", QStringLiteral("Zoom 100%"),
        [this] { graph->mnuViewZoom100(); });
    add(mnuView, mnuViewCursorOn, "mnuViewCursorOn", QStringLiteral("Cursor Line On"),
        [this] { graph->mnuViewCursorOn(); });
    add(mnuView, mnuViewCursorOff, "mnuViewCursorOff", QStringLiteral("Cursor Line Off"),
        [this] { graph->mnuViewCursorOff(); });

    mnuGraph = menuBar()->addMenu(QStringLiteral("Graph"));
    mnuGraph->setObjectName(QStringLiteral("mnuGraph"));
    add(mnuGraph, mnuGraphCompare, "mnuGraphCompare", QStringLiteral("Set Color"),
        [this] { graph->mnuGraphCompare(); });
    add(mnuGraph, mnuLineStyle, "mnuLineStyle", QStringLiteral("Set Print White-Black"),
        [this] { mnuLineStyle_Click(); });

    mnuMeasure = menuBar()->addMenu(QStringLiteral("Measure"));
    mnuMeasure->setObjectName(QStringLiteral("mnuMeasure"));
    // "Real Display" records a run as the reference PCB run: it sets no workflow flag.
    add(mnuMeasure, mnuMeasureReal, "mnuMeasureReal", QStringLiteral("Real Display"),
        [this] { ShowLiveRunWindow(s_, LiveRole::RefPcb, this); });
    // The download and its redraw stay out of reach of the user: both items are hidden.
    add(mnuMeasure, mnuMeasurememory, "mnuMeasurememory", QStringLiteral("Memory Store"),
        [this] { mnuMeasurememory_Click(); });
    add(mnuMeasure, mnuMeasureMemoryDisplay, "mnuMeasureMemoryDisplay",
        QStringLiteral("Memory Display"), [this] { mnuMeasureMemoryDisplay_Click(); });
    // Both items are disabled as well as hidden, and the toolbar has no button for either of them.
    for (QAction* a : {mnuMeasurememory, mnuMeasureMemoryDisplay}) {
        a->setVisible(false);
        a->setEnabled(false);
    }

    // "Factory" is an item of the bar itself, without a drop-down.
    mnuFactory = menuBar()->addAction(QStringLiteral("Factory"));
    mnuFactory->setObjectName(QStringLiteral("mnuFactory"));
    connect(mnuFactory, &QAction::triggered, this, [this] { ShowFactoryWindow(s_, this); });

    // The graph's right-button menu: never on the bar; opening it shows the pop-up window.
    mnuPopup = new QMenu(QStringLiteral("PopUp Window"), this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    mnuDisplay = mnuPopup->addAction(QStringLiteral("Display"));
    mnuDisplay->setObjectName(QStringLiteral("mnuDisplay"));
    connect(mnuPopup, &QMenu::aboutToShow, this, &frmGraph::mnuPopup_Click);
}

// This must run after buildMenus, because each key dereferences its menu action. The enabled state
// is copied only once, here. Clicks still go through Toolbar1_ButtonClick, which looks at the menu
// action's enabled state at click time.
void frmGraph::buildToolbar() {
    Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setIconSize(QSize(24, 24));
    struct Key {
        const char* key;
        const char* tip;
        const char* image;
        QAction* menu; // the menu item it mirrors (its enabled state)
    };
    // A row of null pointers stands for a separator between button groups.
    const Key keys[] = {
        {"btnFileOpen", "File Open", "imgFileOpen", mnuFileOpen},
        {"btnFileSave", "File Save", "imgFileSave", mnuFileSave},
        {"btnFileSaveAs", "File Save As", "imgFileSaveAs", mnuFileSaveAs},
        {"btnFileExcelConv", "Convert to Excel Data", "imgFileExcelConv", mnuFileExcelConv},
        {"btnPrint", "Print", "imgPrint", mnuFilePrint},
        {"btnSave", "Save Graph", "imgSave", mnuFileSaveGraph},
        {nullptr, nullptr, nullptr, nullptr},
        {"btnZoomIn", "Zoom In", "imgZoomIn", mnuViewZoomIn},
        {"btnZoomOut", "Zoom Out", "imgZoomOut", mnuViewZoomOut},
        {"btnZoom100", "Zoom 100%", "imgZoom100", mnuViewZoom100},
        {"btnCursorOn", "Cursor On", "imgCursorOn", mnuViewCursorOn},
        {"btnCursorOff", "Cursor Off", "imgCursorOff", mnuViewCursorOff},
        {nullptr, nullptr, nullptr, nullptr},
        {"btnColor", "Set Color", "imgCompare", mnuGraphCompare},
        {"btnStyle", "Set Print White-Black", "imgStyle", mnuLineStyle},
        {nullptr, nullptr, nullptr, nullptr},
        {"btnReal", "Real Display", "imgReal", mnuMeasureReal},
        {nullptr, nullptr, nullptr, nullptr},
        {"btnFactory", "Factory Informations", "imgFactory", mnuFactory},
        {nullptr, nullptr, nullptr, nullptr},
        {"btnExit", "Exit", "imgExit", mnuFileExit},
    };
    for (const Key& k : keys) {
        if (!k.key) {
            Toolbar1->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(k.key);
        QAction* a = Toolbar1->addAction(artwork::toolIcon(QString::fromLatin1(k.image)),
                                         QString::fromLatin1(k.tip));
        a->setObjectName(key);
        a->setToolTip(QString::fromLatin1(k.tip));
        a->setEnabled(k.menu->isEnabled());
        // The key is captured by value, and the click goes through the table lookup rather than
        // straight to the menu action, so a disabled menu item also makes its button do nothing.
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    }
}

void frmGraph::buildPanels() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* main = new QVBoxLayout(central);
    main->setContentsMargins(6, 4, 6, 4);
    main->setSpacing(4);

    // Upper band: the analysis panels, then the view, model and paste choices.
    auto* upper = new QHBoxLayout;
    main->addLayout(upper);
    auto* panelHost = new QWidget(central);
    panelHost->setObjectName(QStringLiteral("panelHost"));
    // panelHost has no layout. Its panels are placed absolutely and overlap, so which one is seen
    // depends only on show, hide and raise.
    panelHost->setFixedSize(kPanelWidth / 15, kPanelHeight / 15);
    upper->addWidget(panelHost, 0, Qt::AlignTop);

    // Each frame is made a child of panelHost at its origin with the given height in twips; the
    // width is always kPanelWidth.
    auto frame = [&](const char* name, const QString& title, int height) {
        auto* f = new QGroupBox(title, panelHost);
        f->setObjectName(QString::fromLatin1(name));
        f->setGeometry(tw(0, 0, kPanelWidth, height));
        // Panels lie over one another; each hides what is beneath it.
        f->setAutoFillBackground(true);
        return f;
    };
    ssframeTime = frame("ssframeTime", QStringLiteral("Time Analysis"), kPanelHeight);
    // pwiPanel is created before the Tavo panel and the Simulation view because both take a
    // reference to it.
    pwiPanel = std::make_unique<tavo::PwiPanel>();
    ssframeTavo = new tavo::TavoPanel(s_, *graph, *analysis, *pwiPanel, panelHost);
    ssframeTavo->setGeometry(tw(0, 0, kPanelWidth, kPanelHeight));
    // The Temp Zone and PWI frames are built by AnalysisUi and only moved into panelHost here.
    ssframeTempZone = analysis->ssframeTempZone;
    ssframeTempZone->setParent(panelHost);
    ssframeTempZone->setGeometry(tw(0, 0, kPanelWidth, kPanelHeight));
    ssframeSimulation = new tavo::SimulationView(s_, *graph, *analysis, *pwiPanel, panelHost);
    // The Simulation view is shorter than the rest: 2775 twips, which is 185 px.
    ssframeSimulation->setGeometry(tw(0, 0, kPanelWidth, 2775));
    ssframePWI = analysis->ssframePWI;
    ssframePWI->setParent(panelHost);
    // The PWI frame is narrower than the rest, 577 px wide, and pwiPanel is given this frame to
    // show and hide through its states.
    ssframePWI->setGeometry(tw(0, 0, 8655, kPanelHeight));
    pwiPanel->setFrame(ssframePWI);
    auto fill = [](QGroupBox* f, QWidget* area) {
        auto* l = new QVBoxLayout(f);
        l->setContentsMargins(4, 4, 4, 4);
        area->setParent(f);
        l->addWidget(area);
    };
    fill(ssframeTime, graph->timeAnalysisArea());
    buildHiddenButtons();
    // Raising the PWI frame puts it on top of the panels beneath it, which matches OptPWI, the
    // view checked at start.
    ssframePWI->raise();

    auto* choices = new QVBoxLayout;
    upper->addLayout(choices);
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
    // The check is set before any handler is connected, so no view handler runs for this default.
    OptPWI->setChecked(true);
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
    choices->addWidget(views);

    auto* models = new QHBoxLayout;
    auto* Frame2 = new QGroupBox(QStringLiteral("Ref PCB"), central);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* f2 = new QGridLayout(Frame2);
    // The Ref PCB frame offers all four names and the Tavo frame only the first three.
    const char* pcbNames[] = {"K42HXZ", "K44HXZ", "K48HX", "K42"};
    for (int i = 0; i < 4; ++i) {
        OptPCBProfile[i] = new QRadioButton(QString::fromLatin1(pcbNames[i]), Frame2);
        OptPCBProfile[i]->setObjectName(QStringLiteral("OptPCBProfile%1").arg(i));
        // Two columns: index i goes to row i/2, column i%2, so index 3 lands at row 1, column 1.
        f2->addWidget(OptPCBProfile[i], i / 2, i % 2);
        // Unlike the view options, toggled also fires for setChecked from code. FirstTimeSetup and
        // TavoModelStep count on this, and only the switch to on runs the handler.
        connect(OptPCBProfile[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                OptPCBProfile_Click(i);
        });
    }
    auto* Frame3 = new QGroupBox(QStringLiteral("Tavo"), central);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto* f3 = new QGridLayout(Frame3);
    for (int i = 0; i < 3; ++i) {
        OptTavoProfile[i] = new QRadioButton(QString::fromLatin1(pcbNames[i]), Frame3);
        OptTavoProfile[i]->setObjectName(QStringLiteral("OptTavoProfile%1").arg(i));
        f3->addWidget(OptTavoProfile[i], i / 2, i % 2);
        connect(OptTavoProfile[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                OptTavoProfile_Click(i);
        });
    }
    {
        // The blockers keep the default checks from running the model handlers before the settings
        // have been read; they stop blocking at the closing brace.
        const QSignalBlocker b0(OptPCBProfile[0]), b1(OptTavoProfile[0]);
        OptPCBProfile[0]->setChecked(true);
        OptTavoProfile[0]->setChecked(true);
    }
    models->addWidget(Frame2);
    models->addWidget(Frame3);
    choices->addLayout(models);

    auto* pasteRow = new QGridLayout;
    pasteRow->addWidget(new QLabel(QStringLiteral("Solder Paste"), central), 0, 0);
    cboSolderPaste = new QComboBox(central);
    cboSolderPaste->setObjectName(QStringLiteral("cboSolderPaste"));
    cboSolderPaste->setMinimumContentsLength(14);
    // activated fires only when the user picks an item, so the setCurrentIndex in pasteListChanged
    // does not reach cboSolderPaste_Click.
    connect(cboSolderPaste, &QComboBox::activated, this, [this] { cboSolderPaste_Click(); });
    pasteRow->addWidget(cboSolderPaste, 0, 1);
    pasteRow->addWidget(new QLabel(QStringLiteral("Start Temp ('C)"), central), 1, 0);
    txtStartTemp = new QLineEdit(central);
    txtStartTemp->setObjectName(QStringLiteral("txtStartTemp"));
    txtStartTemp->setMaximumWidth(80);
    pasteRow->addWidget(txtStartTemp, 1, 1, Qt::AlignLeft);
    choices->addLayout(pasteRow);
    choices->addStretch(1);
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
    auto* info = new QHBoxLayout;
    lblFileName = label(central, QStringLiteral("lblFileName"));
    lblFileName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long path must not widen the window: the label takes the room the row leaves.
    lblFileName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblFileTime = label(central, QStringLiteral("lblFileTime"));
    // The label keeps room for a date and time of that width plus 8 px, so the labels beside it do
    // not shift as its text changes.
    lblFileTime->setMinimumWidth(
        lblFileTime->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00  00:00:00")) + 8);
    lblSampleTime = label(central, QStringLiteral("lblSampleTime"));
    lblTotalSamples = label(central, QStringLiteral("lblTotalSamples"));
    lblMaxIntTemp = label(central, QStringLiteral("lblMaxIntTemp"));
    lblBatVolt = label(central, QStringLiteral("lblBatVolt"));
    // Filling the background lets the Window colour that paint sets in RedrawTick show behind
    // these readouts.
    for (QLabel* l : {lblMaxIntTemp, lblBatVolt}) {
        l->setAutoFillBackground(true);
        l->setMinimumWidth(48);
        l->setAlignment(Qt::AlignCenter);
    }
    info->addWidget(new QLabel(QStringLiteral("File:"), central));
    info->addWidget(lblFileName, 1);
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
    plotColumn->addLayout(info);
    lower->addLayout(plotColumn, 1);
    auto* side = new QVBoxLayout;
    graph->legendArea()->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    side->addWidget(graph->legendArea());
    side->addStretch(1);
    lower->addLayout(side);
}

void frmGraph::buildHiddenButtons() {
    // Remote start and stop sit at the window's lower right, hidden ("Remote Stop" partly over
    // "Remote Start "); their handlers work once a button is shown.
    SSCommand1 = new QPushButton(QStringLiteral("Zone Table "), this);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    SSCommand1->hide();
    connect(SSCommand1, &QPushButton::clicked, this, [this] { analysis->ShowZoneTable(); });
    SSCommand2 = new QPushButton(QStringLiteral("Remote Start "), this);
    SSCommand2->setObjectName(QStringLiteral("SSCommand2"));
    SSCommand8 = new QPushButton(QStringLiteral("Remote Stop"), this);
    SSCommand8->setObjectName(QStringLiteral("SSCommand8"));
    for (QPushButton* b : {SSCommand2, SSCommand8})
        b->hide();
    connect(SSCommand2, &QPushButton::clicked, this, &frmGraph::SSCommand2_Click);
    connect(SSCommand8, &QPushButton::clicked, this, &frmGraph::SSCommand8_Click);
}

// ---------------------------------------------------------------------------------------------
// Loading, activation and timers

void frmGraph::FormLoad() {
    // The window is centred from the size the constructor gave it; when it is maximised this only
    // sets the position it returns to.
    if (QScreen* screen = QApplication::primaryScreen()) {
        const QRect g = screen->availableGeometry();
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }
    auto& g = s_.Graph;
    g.CursorStep = 0;
    g.ZoomLevel = 0;
    g.ZoomInMode = false;
    g.ZoomOutMode = false;
    g.TrackLineX = 0;
    g.CursorX.fill(0);
    // Row 1 of every one of the ten lines is marked shown with -1 and rows 2 to 7 hidden with 0;
    // RedrawTick treats any non-zero value as shown.
    for (int l = 1; l <= 10; ++l) {
        s_.Options.CurveShow(1, l) = -1;
        for (int r = 2; r <= 7; ++r)
            s_.Options.CurveShow(r, l) = 0;
    }
    // One character per set, nine in all; only set 1 is marked shown.
    s_.ShownSlotMask = QStringLiteral("100000000");
    s_.ActiveSlot = 0;
    s_.Live.LiveRunActive = false;
    s_.Live.LiveRunEnded = false;
    g.ViewResetPending = false;
    // OptTavo_Click fills the Tavo labels the first time it runs and sets TavoPanelReady, so the
    // panel is ready before the first redraw tick.
    guarded([this] { OptTavo_Click(); });
}

// The order of the tests decides the cursor when several modes are set: zoom-in comes before
// zoom-out, and zoom-out before an active cursor step.
void frmGraph::FormActivate() {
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

// The base handler runs first; FormActivate runs only on an activation change that leaves this
// window active, not on deactivation.
void frmGraph::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

// Only exceptions derived from std::exception are caught here; any other thrown type passes
// through.
template <class F> void frmGraph::guarded(F&& step) {
    // Start-up and redraw steps never stop the window coming up: a failing step applies the
    // settings' failure defaults and the next step runs.
    try {
        step();
    } catch (const std::exception&) {
        ApplyFailureDefaults(s_.Options);
    }
}

// This timer keeps rearming itself only while LiveRunActive is set, so it draws the live frame
// every 200 ms during a run and stops after the first tick once the run ends. Outside zoom, each
// tick resets the live sample count and disables both scroll bars.
void frmGraph::Timer1_Timer() {
    Timer1.stop();
    s_.Graph.CursorStep = 0;
    guarded([this] { graph->ClearTimeAnalysis(); });
    if (s_.Graph.ZoomInMode || s_.Graph.ZoomOutMode) {
        guarded([this] { graph->DrawGraphView(); });
    } else {
        guarded([this] { graph->DrawLiveGraphFrame(); });
        s_.Live.LiveSampleCount = 0;
        graph->HScroll1->setEnabled(false);
        graph->VScroll1->setEnabled(false);
    }
    setCursor(Qt::WhatsThisCursor);
    if (s_.Live.LiveRunActive)
        Timer1.start();
}

// In zoom mode a tick redraws the zoomed view, sets the cursor for the mode and clears TavoMode,
// and it skips both the first-time setup and RedrawTick.
void frmGraph::Timer2_Timer() {
    Timer2.stop();
    s_.Graph.CursorStep = 0;
    guarded([this] { graph->ClearTimeAnalysis(); });
    if (s_.Graph.ZoomInMode || s_.Graph.ZoomOutMode) {
        guarded([this] { graph->DrawGraphView(); });
        setCursor(s_.Graph.ZoomInMode ? Qt::SizeAllCursor : Qt::ForbiddenCursor);
        s_.Tavo.TavoMode = false;
        return;
    }
    // GraphInitDone is set only at the end of FirstTimeSetup, so the setup runs on the first tick
    // that reaches this point and never after.
    if (!s_.GraphInitDone)
        FirstTimeSetup();
    RedrawTick();
}

// The order is needed. The sample name tables come before the settings whose indices select into
// them. The specifications come before the paste list built from them. ValidateSamplingAndModels
// runs before PcbModel and TavoModel are used to index the option arrays.
void frmGraph::FirstTimeSetup() {
    OptionsRecord& o = s_.Options;
    FillSampleTables(s_);
    guarded([this] { ReadSettingsFile(s_); }); // applies the failure defaults itself
    // specs.cfg, the paste index, the windows of every specification and the selected one's
    // limits in the settings; then the list shows the pastes and the choice is applied as the
    // list's own selection would.
    guarded([&] {
        if (!LoadSpecsAtStartup(s_))
            ApplyFailureDefaults(o);
    });
    guarded([this] { analysis->pasteListChanged(); });
    guarded([this] { analysis->cboSolderPasteClick(s_.Options.SolderPasteIdx); });
    txtStartTemp->setText(gw::StartTempText(o.StartTempX10));
    ValidateSamplingAndModels(o);

    // Checker models: switching an option on from here runs its handler as a click would.
    guarded([&] {
        const gw::PcbModelRow row = gw::PcbModelRowOf(o.PcbModel);
        o.ChannelMask = row.mask;
        // When PcbModel is 0, that option is already checked from buildPanels, so toggled does not
        // fire and OptPCBProfile_Click does not run. The assignments around this line set the mask
        // and counts in every case, and for any other model the handler sets the same values
        // again.
        OptPCBProfile[o.PcbModel]->setChecked(true);
        s_.PcbChannelCount = int16_t(row.channelCount);
        s_.PcbTempChannelCount = int16_t(row.tempChannelCount);
    });
    guarded([&] {
        // The same holds here: Tavo model 0 is already checked and runs no handler, so
        // TavoChannelCount is set directly.
        OptTavoProfile[o.TavoModel]->setChecked(true);
        s_.TavoChannelCount = int16_t(gw::TavoChannelCountOf(o.TavoModel));
    });
    o.CommPortIdx = ValidCommPortIdx(o.CommPortIdx);
    guarded([this] { gw::PutSettingsIntoSlot1Header(s_); });
    // All eight channels of the main set start out with no samples, so nothing is drawn until a
    // file or a run fills them.
    for (int ch = 1; ch <= 8; ++ch)
        s_.Store.at(SlotMain, ch).fillSamples(SampleNone);
    s_.ShownSlotMask = QStringLiteral("100000000");

    // Legend: every line drawn in its colour on the box as it is and unticked, then the lines in
    // use on white, enabled and ticked (the vibration pair whatever the mask says).
    for (int i = 0; i < 10; ++i) {
        guarded([&] {
            graph->setLegendLine(i, colorFromRecord(o.CurveColor(1, i + 1)),
                                 graph->legendGreyed(i));
        });
        graph->chkColor[i]->setChecked(false);
    }
    // The data layout starts out as the PCB model's, which is the layout a later File Open
    // replaces through ChooseOpenLayout.
    s_.DataChannelCount = s_.PcbChannelCount;
    s_.DataTempChannelCount = s_.PcbTempChannelCount;
    s_.DataChannelMask = o.ChannelMask.text();
    s_.DataModel = o.PcbModel;
    std::vector<int> inUse;
    const QString mask = o.ChannelMask.text();
    // Only the temperature channels, at most 8, are tested against the mask. With 6 temperature
    // channels and mask "11010011", boxes 0, 1 and 3 are in use, and 8 and 9 are added in every
    // case.
    for (int i = 0; i < std::min<int>(s_.PcbTempChannelCount, 8); ++i)
        if (mask.mid(i, 1) == u"1")
            inUse.push_back(i);
    inUse.push_back(8);
    inUse.push_back(9);
    for (int i : inUse) {
        graph->chkColor[i]->setEnabled(true);
        graph->sscmdColor[i]->setEnabled(true);
        guarded([&] { graph->setLegendLine(i, colorFromRecord(o.CurveColor(1, i + 1)), false); });
        graph->chkColor[i]->setChecked(true);
    }
    guarded([&] {
        // The name tables are 1-based, so index 0 from the settings reads entry 1.
        lblSampleTime->setText(s_.SampleTimeName[o.SampleTimeIdx + 1]);
        lblTotalSamples->setText(s_.SampleCountName[o.SampleCountIdx + 1]);
    });
    s_.GraphInitDone = true;
    s_.ActiveSlot = 0;
}

// Each redraw tick does the following in order: draw the full profile, set the maximum labels and
// zone boxes, show the active set's file, take the set 1 header into the settings, paint the
// internal temperature and battery readouts, and, unless told otherwise, reset the Tavo panel back
// to the PWI view.
void frmGraph::RedrawTick() {
    OptionsRecord& o = s_.Options;
    // The zone line temperatures are cleared before drawing, so lines from an earlier view are not
    // drawn again.
    s_.Graph.ZoneLineTemp.fill(0);
    guarded([this] { graph->DrawFullProfileGraph(); });
    guarded([this] { graph->DrawProfileCurves(); });
    graph->HScroll1->setEnabled(false);
    graph->VScroll1->setEnabled(false);

    // Maximum labels of the channels of the PCB model.
    const QString mask = o.ChannelMask.text();
    // MaxLabelPlan pairs each label of the PCB model with a 1-based channel, which is why that
    // channel's mask character is read at channel - 1.
    for (const gw::MaxLabelSlot& slot :
         gw::MaxLabelPlan(o.PcbModel, s_.PcbChannelCount, s_.PcbTempChannelCount)) {
        const int j = slot.label;
        // On the first tick ProfileLoaded is still false, because it is set further down, so the
        // maximum labels stay blank until a later redraw.
        const bool shown =
            s_.ProfileLoaded && mask.mid(slot.channel - 1, 1) == u"1" && o.CurveShow(1, j + 1) != 0;
        if (shown) {
            graph->lblMaxTemp[j]->setText(
                gw::FormatMaxValue(s_.Graph.ChannelMaxTemp[slot.channel], slot.temperature));
            graph->lblMaxSec[j]->setText(
                gw::FormatMaxTime(s_.Graph.ChannelMaxTime[slot.channel], o.SampleTimeIdx));
        } else {
            graph->lblMaxTemp[j]->setText(QString());
            graph->lblMaxSec[j]->setText(QString());
        }
    }
    // Only the first five ranges go into the boxes; the peak range is not shown here.
    if (s_.ProfileLoaded)
        for (int k = 1; k <= 5; ++k) {
            ssframeTempZone->txtTempA[size_t(k - 1)]->setText(QString::number(o.TempRangeLow[k]));
            ssframeTempZone->txtTempB[size_t(k - 1)]->setText(QString::number(o.TempRangeHigh[k]));
        }

    // Name and time of the active set's file; an empty name leaves both labels as they are.
    const int active = std::clamp<int>(s_.ActiveSlot, 0, 8) + 1;
    const QString name = s_.SlotFileName[active];
    if (!name.isEmpty()) {
        lblFileName->setText(name);
        // A file that is missing, or whose time cannot be read, gives an empty time label while
        // its name stays shown.
        const auto t = files::lastWriteTime(name);
        lblFileTime->setText(t ? gw::FormatFileTime(*t) : QString());
    }

    // The header is taken into the settings before the sample labels are filled, so the labels
    // show the indices of the set just drawn.
    guarded([this] { gw::TakeSlot1HeaderIntoSettings(s_); });
    guarded([&] {
        lblSampleTime->setText(s_.SampleTimeName[o.SampleTimeIdx + 1]);
        lblTotalSamples->setText(s_.SampleCountName[o.SampleCountIdx + 1]);
    });
    s_.ProfileLoaded = true;

    // The palette changes only when the readout asks for it; otherwise the label keeps its earlier
    // colours and only the text changes.
    auto paint = [](QLabel* l, const gw::Readout& r) {
        l->setText(r.text);
        if (r.recolour) {
            QPalette pal = l->palette();
            pal.setColor(QPalette::WindowText, r.fore);
            pal.setColor(QPalette::Window, r.back);
            l->setPalette(pal);
        }
    };
    paint(lblMaxIntTemp, gw::IntTempReadout(s_.ProfileMaxIntTemp));
    paint(lblBatVolt, gw::BatteryReadout(s_.ProfileBatteryMv));

    guarded([this] { graph->EnableCursorLines(); });
    setCursor(Qt::ArrowCursor);

    // Unless display-all or a pending view reset says otherwise, the Tavo panel is rebuilt.
    // Clearing TavoPanelReady makes OptTavo_Click refill its labels, it runs with TavoClearing
    // set, and OptPWI_Click then leaves the PWI view shown. All three flags are cleared afterwards
    // so the next tick starts from the default.
    if (!s_.Tavo.DisplayAllMode && !s_.Graph.ViewResetPending) {
        s_.Tavo.TavoPanelReady = false;
        s_.Tavo.TavoClearing = true;
        guarded([this] { OptTavo_Click(); });
        s_.Tavo.TavoClearing = false;
        guarded([this] { OptPWI_Click(); });
    }
    s_.Tavo.DisplayAllMode = false;
    s_.Graph.ViewResetPending = false;
    s_.Analysis.SuppressPwiRefClick = false;
}

// ---------------------------------------------------------------------------------------------
// File commands

void frmGraph::mnuFileOpen_Click() {
    // The layout goes into the Data fields before the dialog opens, so it stays in effect whether
    // or not a file is then chosen.
    const datafile::OpenLayout layout = datafile::ChooseOpenLayout(s_);
    s_.DataChannelCount = int16_t(layout.channelCount);
    s_.DataTempChannelCount = int16_t(layout.tempChannelCount);
    s_.DataChannelMask = layout.channelMask;
    s_.DataModel = int16_t(layout.model);
    const datafile::OpenPattern pattern = datafile::ChooseOpenPattern(
        s_.Tavo.TavoMode, s_.Tavo.PcbRole, layout.nameTag, ssframeTavo->lblTavoFileName[0]->text());
    // A nameBox with no value leaves the dialog's last name in the name box.
    if (pattern.nameBox)
        cmnDlgFileName_ = *pattern.nameBox;

    dlg::FileRequest req;
    req.folder = datafile::OpenStartFolder(s_.Options.DataDir.text(), s_.ProgramDir);
    req.fileName = cmnDlgFileName_;
    // The pattern appears on both sides of the "|", once as the description the dialog lists and
    // once as the pattern it matches, in the same form as the Save As filter.
    req.filter = pattern.pattern + u'|' + pattern.pattern;
    const auto chosen = s_.Dialogs->openFile(req, this);
    if (!chosen || chosen->isEmpty())
        return;
    cmnDlgFileName_ = *chosen;
    // A name that is just the pattern "*.qpx", as the whole string or as the file name, means no
    // real file was picked, so nothing is read; the name box still keeps it.
    if (*chosen == u"*.qpx" || QFileInfo(*chosen).fileName() == u"*.qpx")
        return;

    const datafile::OpenOutcome out = datafile::OpenIntoSlot1(s_, *chosen);
    // Every failure shows the same not-found message whatever the outcome's error says; the header
    // states that a failed read leaves slot 1, its file name and ActiveSlot as they were.
    if (!out.ok) {
        s_.Dialogs->msgBox(QStringLiteral("File is not found !"), dlg::Buttons::Ok,
                           dlg::Icon::Critical, QStringLiteral("File Open Error"), this);
        return;
    }
    // The labels change only after a successful read, so a failed open leaves the previous file's
    // name and time on show.
    lblFileName->setText(*chosen);
    // The run's date comes from the name; a name without one shows the file's own time rather
    // than the previous file's.
    const auto fromName = datafile::RunTimeFromName(*chosen);
    lblFileTime->setText(fromName ? *fromName : datafile::RunTimeFromFile(*chosen));
    graph->ShowLoadedProfile();
    // The message gives the count of channels held against the layout's count, clamped to 0..8;
    // for example a file with 5 whole records read by an 8-channel layout shows 5 of 8.
    if (out.incomplete)
        s_.Dialogs->msgBox(QStringLiteral("Data file is incomplete !\nIt holds %1 of %2 channels.")
                               .arg(out.channelsHeld)
                               .arg(std::clamp<int>(s_.DataChannelCount, 0, 8)),
                           dlg::Buttons::Ok, dlg::Icon::Exclamation, QStringLiteral("File Open"),
                           this);
}

void frmGraph::mnuFileSave_Click() {
    // The path is used only to check that slot 1 came from a file; the rewrite itself is left to
    // RewriteSlot1File.
    const QString path = s_.SlotFileName[1];
    if (path.isEmpty()) {
        s_.Dialogs->msgBox(QStringLiteral("No loaded data files !"), dlg::Buttons::Ok,
                           dlg::Icon::Exclamation, QStringLiteral("File Save"), this);
        return;
    }
    const datafile::OpenOutcome out = datafile::RewriteSlot1File(s_);
    if (!out.ok)
        s_.Dialogs->msgBox(QStringLiteral("File is not saved !") + u'\n' + out.error,
                           dlg::Buttons::Ok, dlg::Icon::Critical, QStringLiteral("File Save"),
                           this);
}

void frmGraph::mnuFileSaveAs_Click() {
    // Save As needs a file behind slot 1 just as Save does, even though it writes under a newly
    // chosen name.
    if (s_.SlotFileName[1].isEmpty()) {
        s_.Dialogs->msgBox(QStringLiteral("No loaded data files !"), dlg::Buttons::Ok,
                           dlg::Icon::Exclamation, QStringLiteral("File Save As"), this);
        return;
    }
    dlg::FileRequest req;
    req.folder = datafile::SaveAsStartFolder(s_.Options.DataDir.text(), s_.ProgramDir);
    req.fileName = cmnDlgFileName_;
    // Two filter entries in description|pattern pairs: data files first, then all files.
    req.filter = QStringLiteral("Data File(*.qpx)|*.qpx|All Files(*.*)|*.*");
    const auto chosen = s_.Dialogs->saveFile(req, this);
    if (!chosen || chosen->isEmpty())
        return;
    cmnDlgFileName_ = *chosen;
    // The store's file name stays: a later Save still writes to the opened or recorded file.
    const datafile::OpenOutcome out = datafile::WriteSlot1(s_, *chosen);
    if (!out.ok)
        s_.Dialogs->msgBox(QStringLiteral("File is not saved !") + u'\n' + out.error,
                           dlg::Buttons::Ok, dlg::Icon::Critical, QStringLiteral("File Save As"),
                           this);
}

// ---------------------------------------------------------------------------------------------
// Commands, pop-up and shut-down

void frmGraph::Toolbar1_ButtonClick(const QString& key) {
    // The table is static and built once. Each key maps to a pointer to the member holding its
    // menu action, and a key that is not listed does nothing.
    static const std::pair<const char*, QAction * frmGraph::*> table[] = {
        {"btnFileOpen", &frmGraph::mnuFileOpen},
        {"btnFileSave", &frmGraph::mnuFileSave},
        {"btnFileSaveAs", &frmGraph::mnuFileSaveAs},
        {"btnFileExcelConv", &frmGraph::mnuFileExcelConv},
        {"btnPrint", &frmGraph::mnuFilePrint},
        {"btnSave", &frmGraph::mnuFileSaveGraph},
        {"btnZoomIn", &frmGraph::mnuViewZoomIn},
        {"btnZoomOut", &frmGraph::mnuViewZoomOut},
        {"btnZoom100", &frmGraph::mnuViewZoom100},
        {"btnCursorOn", &frmGraph::mnuViewCursorOn},
        {"btnCursorOff", &frmGraph::mnuViewCursorOff},
        {"btnColor", &frmGraph::mnuGraphCompare},
        {"btnStyle", &frmGraph::mnuLineStyle},
        {"btnReal", &frmGraph::mnuMeasureReal},
        {"btnFactory", &frmGraph::mnuFactory},
        {"btnExit", &frmGraph::mnuFileExit},
    };
    for (const auto& [k, member] : table)
        if (key == QLatin1String(k)) {
            QAction* a = this->*member;
            // The menu action's enabled state is read at click time, so a disabled menu item also
            // makes its toolbar button do nothing.
            if (a->isEnabled())
                a->trigger();
            return;
        }
}

// The pop-up window is created on first use and reused after that; each later opening of the menu
// only shows and raises it.
void frmGraph::mnuPopup_Click() {
    if (!popup_)
        popup_ = new frmPopUpMenu(s_, this);
    popup_->show();
    popup_->raise();
}

// The product window is created once and reused, and raised and activated on each call; the
// returned pointer lets the factory hook and other callers reach it.
frmInform* frmGraph::ShowProductInform() {
    if (!inform_)
        inform_ = new frmInform(s_, *this);
    inform_->show();
    inform_->raise();
    inform_->activateWindow();
    return inform_;
}

frmInform* frmGraph::productInform() const {
    return inform_.data();
}
frmPopUpMenu* frmGraph::popUpWindow() const {
    return popup_.data();
}

void frmGraph::mnuMeasurememory_Click() {
    ShowMemoryStore(s_, this);
}

void frmGraph::mnuMeasureMemoryDisplay_Click() {
    // The next tick redraws what the download left in set 1.
    s_.Graph.ZoomInMode = false;
    s_.Graph.ZoomOutMode = false;
    Timer2.start();
    // The wait cursor stays until the redraw; RedrawTick sets the arrow again when it ends.
    setCursor(Qt::WaitCursor);
}

void frmGraph::SSCommand2_Click() {
    RemoteStart(s_);
}

void frmGraph::SSCommand8_Click() {
    RemoteStop(s_);
}

void frmGraph::ShowZoneSetPoints() {
    // Only the boxes change: the zone-limit lines on the graph and the specification table stay.
    ssframePWI->showZoneSetPoints(s_.Options, true);
    ssframeSimulation->ShowFanValues();
}

void frmGraph::ShutDownSteps() {
    // The start temperature is held within its field, so the shut-down always completes.
    s_.Options.StartTempX10 = gw::StartTempX10ForShutDown(txtStartTemp->text());
    WriteSettingsFile(s_);
    // The port is closed only when it is open, so a second pass of these steps leaves it alone.
    if (MSComm1.isOpen())
        MSComm1.close();
}

// close() delivers closeEvent, which runs ShutDownSteps a second time, so the settings file is
// written twice on Exit.
void frmGraph::mnuFileExit_Click() {
    ShutDownSteps();
    close();
}

// shutDownDone_ is set and programEnded emitted only after the settings are written and both owned
// windows are deleted.
void frmGraph::closeEvent(QCloseEvent* e) {
    ShutDownSteps();
    // The other windows end with the program; their own closing steps do not run.
    delete popup_.data();
    delete inform_.data();
    e->accept();
    shutDownDone_ = true;
    emit programEnded();
}

// ---------------------------------------------------------------------------------------------
// Views, models, paste and legend

void frmGraph::ShowViewPanels(QGroupBox* shown, bool pwiRefOrig) {
    // pwiPanel goes to Hidden before every view change; OptPWI_Click sets ShownByView again after
    // this returns.
    pwiPanel->set(tavo::PwiPanelState::Hidden);
    for (QGroupBox* f : std::initializer_list<QGroupBox*>{ssframeTime, ssframeTavo, ssframePWI,
                                                          ssframeTempZone, ssframeSimulation})
        if (f != shown)
            f->hide();
    // pwiRefOrig is true only for the Simulation view; every other view hides the PWI frame's
    // original reference options.
    shown->show();
    ssframePWI->showReferenceOptions(pwiRefOrig);
}

void frmGraph::OptCursorInform_Click() {
    OptionsRecord& o = s_.Options;
    s_.Tavo.TavoMode = false;
    // The twelve range boxes go into 16-bit fields: all of them or, when one does not fit,
    // none, with a message.
    std::array<int16_t, 6> low{}, high{};
    bool fits = true;
    // The loop stops at the first box that does not fit. Boxes 0 to 4 go to ranges 1 to 5 and box
    // 5 to the peak range, and the partly filled arrays are thrown away when fits is false.
    for (int k = 0; k < 6 && fits; ++k) {
        const auto a = gw::EntryToInt16(ssframeTempZone->txtTempA[size_t(k)]->text());
        const auto b = gw::EntryToInt16(ssframeTempZone->txtTempB[size_t(k)]->text());
        fits = a && b;
        low[k] = a.value_or(0);
        high[k] = b.value_or(0);
    }
    if (fits) {
        for (int k = 1; k <= 5; ++k) {
            o.TempRangeLow[k] = low[k - 1];
            o.TempRangeHigh[k] = high[k - 1];
        }
        o.PeakTempLow = low[5];
        o.PeakTempHigh = high[5];
    } else {
        s_.Dialogs->msgBox(QStringLiteral("Temperature range is out of range !"), dlg::Buttons::Ok,
                           dlg::Icon::Exclamation, QStringLiteral("Alarm Message"), this);
    }
    // An empty paste list reports index -1, which leaves the stored paste choice unchanged.
    if (cboSolderPaste->currentIndex() >= 0)
        o.SolderPasteIdx = int16_t(cboSolderPaste->currentIndex());
    ShowViewPanels(ssframeTime, false);
    graph->EraseZoneLimitLines();
}

void frmGraph::OptTavo_Click() {
    OptionsRecord& o = s_.Options;
    // The panel and its buttons are shown on every call; the label setup below runs only while
    // TavoPanelReady is false.
    ShowViewPanels(ssframeTavo, false);
    ssframeTavo->ShowFullTavoButtons();
    graph->EraseZoneLimitLines();
    if (s_.Tavo.TavoPanelReady)
        return;

    s_.Tavo.TavoPanelReady = true;
    TavoLabels& L = s_.Tavo.Labels;
    // The first use of the panel starts every step afresh: all names, maxima and verdicts blank.
    L = TavoLabels{};
    L.lblTimeBeforePT = QString::number(o.TimeBeforePT);
    L.lblTimeAfterPT = QString::number(o.TimeAfterPT);
    L.lblTolBeforePT = QString::number(o.TolBeforePT);
    L.lblTolAfterPT = QString::number(o.TolAfterPT);
    L.lblTolPT = QString::number(o.TolPT);
    // The limits are shown with up to seven significant digits.
    L.lblXvLimit = QString::number(double(o.XvLimit), 'g', 7);
    L.lblZvLimit = QString::number(double(o.ZvLimit), 'g', 7);
    ssframeTavo->ShowTavoLabels();
    ssframeTavo->ClearTavoPwiLabels();

    LegendRebuild(s_.PcbTempChannelCount);
    const bool vibration = o.TavoModel == 0 || o.TavoModel == 1;
    s_.Graph.SuppressCheckEvents = true;
    for (int line : {9, 10}) {
        TickLine(line, vibration);
        for (int row : {1, 2, 7})
            o.CurveShow(row, line) = vibration ? -1 : 0;
    }
    s_.Graph.SuppressCheckEvents = false;
    // TavoModelStep checks the Tavo option that matches the stored model and shows or hides the
    // vibration maxima to suit it.
    TavoModelStep(o.TavoModel);
}

void frmGraph::OptPWI_Click() {
    ShowViewPanels(ssframeTavo, false);
    // The state is set after ShowViewPanels, which has just set pwiPanel to Hidden.
    pwiPanel->set(tavo::PwiPanelState::ShownByView);
    ssframeTavo->ShowTavoPwiButtons();
    // Reference options, the stored Ref PCB grid, the paste limits table (erasing the zone-limit
    // lines) and the zone set-points.
    analysis->ShowPwiView();
}

void frmGraph::OptTempZone_Click() {
    s_.Tavo.TavoMode = false;
    ShowViewPanels(ssframeTempZone, false);
    analysis->RunTempZoneView();
}

void frmGraph::OptSimulation_Click() {
    ShowViewPanels(ssframeSimulation, true);
    ssframeSimulation->OptSimulation_Click();
}

// Ticks or clears a line's legend box and the Tavo panel's sensor box with it; the caller holds
// SuppressCheckEvents.
void frmGraph::TickLine(int line, bool on) {
    graph->chkColor[size_t(line - 1)]->setChecked(on);
    ssframeTavo->chkSensor[size_t(line - 1)]->setChecked(on);
}

void frmGraph::LegendRebuild(int channelCount) {
    const QString mask = s_.Options.ChannelMask.text();
    s_.Graph.SuppressCheckEvents = true;
    for (int line = 1; line <= 10; ++line) {
        TickLine(line, false);
        for (int r = 1; r <= 7; ++r)
            s_.Options.CurveShow(r, line) = 0;
    }
    for (size_t i = 0; i < 8; ++i)
        ssframeTavo->lblTavoOKNG[i]->hide();
    for (int c = 1; c <= std::min(channelCount, 8); ++c) {
        if (mask.mid(c - 1, 1) != u"1")
            continue;
        TickLine(c, true);
        ssframeTavo->lblTavoOKNG[size_t(c - 1)]->show();
        for (int r = 1; r <= 7; ++r)
            s_.Options.CurveShow(r, c) = -1;
    }
    s_.Graph.SuppressCheckEvents = false;
}

void frmGraph::TavoModelStep(int model) {
    s_.TavoChannelCount = int16_t(gw::TavoChannelCountOf(model));
    // When the option is not yet checked, setChecked fires toggled, and OptTavoProfile_Click calls
    // this method once more. That second call finds the option already checked, so no further
    // signal fires and it stops there.
    if (model >= 0 && model <= 2)
        OptTavoProfile[size_t(model)]->setChecked(true);
    // The vibration maxima are shown for every model except 2.
    ssframeTavo->ShowVibrationMaxima(model != 2);
}

void frmGraph::OptPCBProfile_Click(int index) {
    OptionsRecord& o = s_.Options;
    o.PcbModel = int16_t(index);
    const gw::PcbModelRow row = gw::PcbModelRowOf(index);
    o.ChannelMask = row.mask;
    // When this runs from toggled, the option is already checked and setChecked emits nothing, so
    // the handler does not call itself again.
    OptPCBProfile[size_t(index)]->setChecked(true);
    s_.PcbChannelCount = int16_t(row.channelCount);
    s_.PcbTempChannelCount = int16_t(row.tempChannelCount);
    LegendRebuild(s_.PcbTempChannelCount);
    if (row.vibration) {
        s_.Graph.SuppressCheckEvents = true;
        for (int line : {9, 10}) {
            TickLine(line, true);
            for (int r : {1, 2, 7})
                o.CurveShow(r, line) = -1;
        }
        s_.Graph.SuppressCheckEvents = false;
    }
}

void frmGraph::OptTavoProfile_Click(int index) {
    s_.Options.TavoModel = int16_t(index);
    TavoModelStep(index);
}

void frmGraph::cboSolderPaste_Click() {
    analysis->cboSolderPasteClick(cboSolderPaste->currentIndex());
}

void frmGraph::chkColor_Click(int index) {
    graph->chkColorClick(index);
}

// Clearing TavoPanelReady makes OptTavo_Click refill the labels from the settings. TavoClearing
// stays set until the PWI records and table have also been cleared.
void frmGraph::sscmdTavoClear_Click() {
    s_.Tavo.TavoPanelReady = false;
    s_.Tavo.TavoClearing = true;
    OptTavo_Click();
    analysis->ClearPwiRecords();
    analysis->ClearPwiTable();
    s_.Tavo.TavoClearing = false;
}

// ---------------------------------------------------------------------------------------------
// Tavo comparison

void frmGraph::connectTavo() {
    // Hooks that need only the Tavo panel capture its pointer, and the rest capture this to reach
    // graph, analysis and the labels.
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
    // The override cursor is pushed and popped around the two drawing calls only. The legend then
    // shows row 7 colours for channels 1 to 8 in boxes 0 to 7, each keeping its greyed look.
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
    // The panel's caption and time signals go straight to the shell labels' setText, so they
    // overwrite whatever File Open or a redraw last put there.
    connect(tavoPanel, &tavo::TavoPanel::fileCaptionChanged, lblFileName, &QLabel::setText);
    connect(tavoPanel, &tavo::TavoPanel::fileTimeChanged, lblFileTime, &QLabel::setText);
}
