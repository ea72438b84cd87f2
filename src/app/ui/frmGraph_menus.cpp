// The graph window's menu bar, toolbar and pop-up menu, and the windows its commands open.

#include "app/ui/frmGraph.h"

#include "app/ui/artwork.h"
#include "app/ui/frmInform.h"
#include "app/ui/frmPopUpMenu.h"
#include "device/remote_control.h"
#include "device/ui/frmMain.h"
#include "device/ui/frmNormalDisplay.h"
#include "graph/ui/graph_ui.h"
#include "live/ui/frmRealDisplay.h"
#include "model/app_state.h"
#include "platform/ui/window_rules.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

void frmGraph::buildMenus() {
    // Each item is created with its text and object name, then bound to its handler with the
    // window as context, so the connection ends when the window does. The reference parameter
    // stores the new action straight into the member, and buildToolbar and Toolbar1_ButtonClick
    // later read those members.
    auto add = [this](QMenu* menu, QAction*& act, const char* name, const QString& text,
                      auto handler) {
        act = menu->addAction(text);
        act->setObjectName(QString::fromLatin1(name));
        connect(act, &QAction::triggered, this, handler);
    };
    // Each drop-down is added in turn, and the bar shows them in that order: File, View, Graph,
    // Measure, then the bare Factory item.
    mnuFile = menuBar()->addMenu(QStringLiteral("File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    add(mnuFile, mnuFileOpen, "mnuFileOpen", QStringLiteral("Open"),
        [this] { mnuFileOpen_Click(); });
    add(mnuFile, mnuFileSave, "mnuFileSave", QStringLiteral("Save"),
        [this] { mnuFileSave_Click(); });
    add(mnuFile, mnuFileSaveAs, "mnuFileSaveAs", QStringLiteral("Save As"),
        [this] { mnuFileSaveAs_Click(); });
    add(mnuFile, mnuFileExcelConv, "mnuFileExcelConv", QStringLiteral("Convert to Excel Data"),
        [this] { mnuFileExcelConv_Click(); });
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
    // The View and Graph items only forward to the graph widget. Each lambda reads graph when it
    // fires, not when the item is built, so graph need not exist yet at this point.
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
    // The item labelled "Set Color" runs graph->mnuGraphCompare, and the toolbar's btnColor
    // reaches it through this same action.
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
    // Both memory items are hidden and disabled. Neither has a toolbar button or an entry in
    // Toolbar1_ButtonClick's table, so no shown path reaches their handlers.
    for (QAction* a : {mnuMeasurememory, mnuMeasureMemoryDisplay}) {
        a->setVisible(false);
        a->setEnabled(false);
    }

    // "Factory" is an item of the bar itself, without a drop-down.
    mnuFactory = menuBar()->addAction(QStringLiteral("Factory"));
    mnuFactory->setObjectName(QStringLiteral("mnuFactory"));
    // Factory has no mnuFactory_Click. Its lambda opens the factory window with this window as
    // parent, just as btnFactory does through the shared action.
    connect(mnuFactory, &QAction::triggered, this, [this] { ShowFactoryWindow(s_, this); });

    // The graph's right-button menu: never on the bar; opening it shows the pop-up window.
    mnuPopup = new QMenu(QStringLiteral("PopUp Window"), this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    mnuDisplay = mnuPopup->addAction(QStringLiteral("Display"));
    mnuDisplay->setObjectName(QStringLiteral("mnuDisplay"));
    // aboutToShow fires every time the menu is about to open, so each opening shows the pop-up
    // window again, whatever item is later chosen.
    connect(mnuPopup, &QMenu::aboutToShow, this, &frmGraph::mnuPopup_Click);
}

// This must run after buildMenus. Every Key row holds a menu action pointer that is dereferenced
// below, and a null one would crash at the isEnabled call.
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
    // Rows run in bar order, and a row with a null key becomes a separator. With six null rows,
    // the 16 buttons fall into seven groups: file, view, graph, Real Display, Factory and Exit.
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
        // The key is built once and copied into the lambda, so each button carries its own name to
        // Toolbar1_ButtonClick.
        const QString key = QString::fromLatin1(k.key);
        QAction* a = Toolbar1->addAction(artwork::toolIcon(QString::fromLatin1(k.image)),
                                         QString::fromLatin1(k.tip));
        a->setObjectName(key);
        a->setToolTip(QString::fromLatin1(k.tip));
        // Each button takes its menu item's enabled state once, here. Toolbar1_ButtonClick then
        // checks the menu item again on every click.
        a->setEnabled(k.menu->isEnabled());
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    }
}

// Each click looks its key up in the table and fires the matching menu action, so a button and its
// item always run the same handler. For example, "btnSave" finds mnuFileSaveGraph, and trigger()
// runs mnuFileSaveGraph_Click. A key missing from the table does nothing.
void frmGraph::Toolbar1_ButtonClick(const QString& key) {
    // The pointers to members are read on each click, not copied, so the table follows whatever
    // action each field holds at that moment. Its keys must match those in buildToolbar.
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
            // A menu item disabled since the toolbar was built blocks its button here, even if the
            // button still looks enabled.
            if (a->isEnabled())
                a->trigger();
            return;
        }
}

// The pop-up window is created the first time it is needed and reused for as long as popup_ holds
// it. raise() brings an already open one to the front.
void frmGraph::mnuPopup_Click() {
    if (!popup_)
        popup_ = new frmPopUpMenu(s_, this);
    popup_->show();
    popup_->raise();
}

frmInform* frmGraph::ShowProductInform(QWidget* opener) {
    // The graph window keeps the dialog, so that closing the factory window leaves it open; on
    // screen it stays with the window that opened it.
    if (!inform_)
        inform_ = new frmInform(s_, *this);
    // With no opener given, the graph window places the dialog. Each call returns the same dialog.
    ShowWithOpener(*inform_, opener ? *opener : *this);
    return inform_;
}

// Both accessors return null until the window has first been created.
frmInform* frmGraph::productInform() const {
    return inform_.data();
}
frmPopUpMenu* frmGraph::popUpWindow() const {
    return popup_.data();
}

void frmGraph::mnuMeasurememory_Click() {
    ShowMemoryStore(s_, this);
}

// Clearing both zoom modes sends the next Timer2 tick past DrawGraphView to RedrawTick. RedrawTick
// then replaces this wait cursor with the arrow.
void frmGraph::mnuMeasureMemoryDisplay_Click() {
    // The next tick redraws what the download left in set 1.
    s_.Graph.ZoomInMode = false;
    s_.Graph.ZoomOutMode = false;
    Timer2.start();
    setCursor(Qt::WaitCursor);
}

void frmGraph::SSCommand2_Click() {
    // Only a PortOpenError result restores the application's override cursor here; any other
    // result leaves it as it is.
    if (RemoteStart(s_) == RemoteResult::PortOpenError)
        QApplication::restoreOverrideCursor();
}

void frmGraph::SSCommand8_Click() {
    if (RemoteStop(s_) == RemoteResult::PortOpenError)
        QApplication::restoreOverrideCursor();
}
