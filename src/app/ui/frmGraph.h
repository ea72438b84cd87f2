#pragma once
// The graph window: the application's main window, open for the whole run. It holds the menus,
// the toolbar, the view options, the model options and the solder-paste list, the file and
// logger read-outs, and places the graph's areas and the five panels the subsystems build (Time
// Analysis, Full Tavo, Tavo PWI, Temperature Zone Analysis, Simulation); its redraw timer
// finishes the start-up and serves every later redraw request.
//
// Where things are: frmGraph.cpp builds and wires the window; frmGraph_menus.cpp the menus,
// toolbar and the windows they open; frmGraph_files.cpp the File commands; frmGraph_views.cpp
// the view options, models, paste and legend boxes; frmGraph_redraw.cpp the start-up, the
// timers and the redraw tick; frmGraph_print.cpp printing and Save Graph.

#include "platform/ui/panel_widgets.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <array>
#include <memory>

struct AppState;
class AnalysisUi;
class GraphUi;
class QAction;
class QBoxLayout;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QPushButton;
class QRadioButton;
class QToolBar;
class PwiPanel;
class TempZonePanel;
class frmInform;
class frmPopUpMenu;
namespace report {
class ReportPrinter;
}
namespace tavo {
class PwiPanelVisibility;
class SimulationView;
class TavoPanel;
} // namespace tavo

namespace datafile {
struct OpenLayout;
}

class frmGraph : public QMainWindow {
    Q_OBJECT
  public:
    explicit frmGraph(AppState& state, QWidget* parent = nullptr);
    ~frmGraph() override;

    static QString caption();

    QTimer Timer1; // first-draw tick, 200 ms, once
    QTimer Timer2; // one-shot redraw request, 100 ms

    GraphUi* graph = nullptr;
    AnalysisUi* analysis = nullptr;

    // Menus.
    QMenu* mnuFile = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileSaveAs = nullptr;
    QAction* mnuFileExcelConv = nullptr;
    QAction* mnuFilePrint = nullptr;
    QAction* mnuFilePrinterSetting = nullptr;
    QAction* mnuFileSaveGraph = nullptr;
    QAction* mnuFileExit = nullptr;
    QMenu* mnuView = nullptr;
    QAction* mnuViewZoomIn = nullptr;
    QAction* mnuViewZoomOut = nullptr;
    QAction* mnuViewZoom100 = nullptr;
    QAction* mnuViewCursorOn = nullptr;
    QAction* mnuViewCursorOff = nullptr;
    QMenu* mnuGraph = nullptr;
    QAction* mnuGraphCompare = nullptr;
    QAction* mnuLineStyle = nullptr;
    QMenu* mnuMeasure = nullptr;
    QAction* mnuMeasureReal = nullptr;
    QAction* mnuMeasurememory = nullptr;        // "Memory Store", hidden and disabled
    QAction* mnuMeasureMemoryDisplay = nullptr; // "Memory Display", hidden and disabled
    QAction* mnuFactory = nullptr;
    QMenu* mnuPopup = nullptr; // the graph's right-button menu, never on the bar
    QAction* mnuDisplay = nullptr;
    QToolBar* Toolbar1 = nullptr;

    // View options and the panels they show; the panels lie over one another.
    QRadioButton* OptCursorInform = nullptr;
    QRadioButton* OptTavo = nullptr;
    QRadioButton* OptPWI = nullptr;
    QRadioButton* OptTempZone = nullptr;
    QRadioButton* OptSimulation = nullptr;
    QGroupBox* ssframeTime = nullptr;                  // the graph's cursor readouts
    tavo::TavoPanel* ssframeTavo = nullptr;            // the Tavo workflow
    PwiPanel* ssframePWI = nullptr;                    // the analysis' PWI grid
    TempZonePanel* ssframeTempZone = nullptr;          // the analysis' zone table
    tavo::SimulationView* ssframeSimulation = nullptr; // the recipe simulation
    // The PWI panel's three states, shared by the Tavo panel and the Simulation view.
    std::unique_ptr<tavo::PwiPanelVisibility> pwiVisibility;

    // Models, paste, start temperature, file and logger read-outs.
    std::array<QRadioButton*, 4> OptPCBProfile{};
    std::array<QRadioButton*, 3> OptTavoProfile{};
    QComboBox* cboSolderPaste = nullptr;
    QLineEdit* txtStartTemp = nullptr;
    ElidedLabel* lblFileName = nullptr;
    QLabel* lblFileTime = nullptr;
    QLabel* lblSampleTime = nullptr;
    QLabel* lblTotalSamples = nullptr;
    QLabel* lblMaxIntTemp = nullptr;
    QLabel* lblBatVolt = nullptr;

    // Created hidden and never shown: the oven-zone table, remote start and stop of the checker.
    QPushButton* SSCommand1 = nullptr; // "Zone Table "
    QPushButton* SSCommand2 = nullptr; // "Remote Start "
    QPushButton* SSCommand8 = nullptr; // "Remote Stop"

    // Handlers, callable as the controls call them.
    void Timer1_Timer();
    void Timer2_Timer();
    void mnuFileOpen_Click();
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    void mnuFileExit_Click();
    void mnuFilePrint_Click();
    void mnuFilePrinterSetting_Click();
    void mnuFileSaveGraph_Click();
    void mnuFileExcelConv_Click();
    void mnuLineStyle_Click();
    // Copies what the window and its panels show into the state, where the printed page reads it.
    void KeepShownTexts();
    // The printer the Print command prints on (the printer dialog's choice).
    QPrinter& cmndlgPrint();
    void mnuPopup_Click();
    void Toolbar1_ButtonClick(const QString& key);
    void OptCursorInform_Click();
    void OptTavo_Click();
    void OptPWI_Click();
    void OptTempZone_Click();
    void OptSimulation_Click();
    void OptPCBProfile_Click(int index);
    void OptTavoProfile_Click(int index);
    void cboSolderPaste_Click();
    void chkColor_Click(int index);
    void sscmdTavoClear_Click();
    void mnuMeasurememory_Click();
    void mnuMeasureMemoryDisplay_Click();
    void SSCommand2_Click();
    void SSCommand8_Click();

    // Shows the product-information dialog, or brings it to the front (the factory window's
    // "Product Informations").
    frmInform* ShowProductInform(QWidget* opener = nullptr);
    frmInform* productInform() const;
    frmPopUpMenu* popUpWindow() const;

    // After the product dialog's "OK": the zone set-points of the PWI grid and the fan boxes of
    // the recipe from the settings, for the zones in use (the others emptied).
    void ShowZoneSetPoints();
    // The program wrote the data file at `path`: when it is the file shown, the time beside its
    // name is the one it now has.
    void ShowFileWritten(const QString& path);

    // The shut-down steps run (a message of theirs may be open): the window takes no second
    // close meanwhile.
    bool shutDownUnderWay() const { return shutDownUnderWay_; }

  signals:
    // The shut-down has finished; the program ends.
    void programEnded();

  protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    // frmGraph.cpp: building and wiring.
    void buildPanels();
    void buildChoices(QBoxLayout* into);
    void buildStatusLine(QBoxLayout* into);
    void connectParts();
    void connectTavo();
    void ShutDownSteps();
    void Form_Activate();
    // frmGraph_files.cpp
    bool RecordedWithChosenModel(const QString& path, int chosenModel);
    bool SaveSlot1Over(const QString& path, const QString& title);
    // A file just read into slot 1 (with the channel mask it was read by) is shown as File Open
    // shows it: its name and time, no comparison of before, the whole profile drawn.
    void ShowOpenedFile(const QString& path, const QString& channelMask);
    // After a checker model was chosen: the profile slot 1 holds is shown as a start with that
    // model shows it. Its file is read again by the model's channels and shown as File Open
    // shows it; a profile without a file (none loaded yet) takes the model's channels. A file
    // that can no longer be read keeps those it was read by. While a comparison stands, its
    // sets and slot 1 keep the channels they were read with until Tavo Clear lets go of it.
    void ShowSlot1ByChosenModel();
    // Tavo Clear let go of the comparison: slot 1 takes the channels of a model chosen while it
    // stood (its file read again by them); drawing it is the caller's.
    void TakeSlot1ByChosenModel();
    // Reads the file slot 1 names again by the channels of the model chosen; false, and nothing
    // changed, when it names none or the file cannot be read.
    bool ReadSlot1FileByChosenModel();
    // Something of a comparison or simulation is shown, named or stored: sets of slots 2 to 9,
    // the Tavo panel's file names, a stored PWI grid, a simulation's baseline.
    bool ComparisonStands() const;
    // The channel layout slot 1 is shown by.
    datafile::OpenLayout shownLayout() const;
    void takeLayout(const datafile::OpenLayout& layout);
    // Slot 1 was replaced outside the Tavo workflow's steps, or Tavo Clear pressed: nothing of
    // the comparison or simulation made before is left to run on or to show (names, sets,
    // verdicts, PWI grids), nor the zone table of the profile before.
    void ForgetEarlierComparison();
    // The settings took the header of the profile now in slot 1 (or the checker model chosen):
    // the windows that show the settings left open show them as they now stand, the recipe of
    // the Simulation view included.
    void ShowSettingsTaken();
    // A model choice changed the lines shown: the picture and the maxima follow at once.
    void ShowChosenLines();
    // After the new profile is drawn: the Temp Zone view works its table out for it.
    void ShowResultsOfNewProfile();
    // The panels of the view option chosen, after a handler of another view ran from code.
    void ShowChosenView();
    // Program Checker emptied slot 1: nothing of the run stays on the window.
    void ShowMeasuredRunEmptied();
    // The legend as the start lays it out by the settings' models and channel mask.
    void ShowStartLegend();
    // What is typed into a box of the window and not yet entered counts as leaving the box makes
    // it count, before anything is printed or written from what the window shows. False when a
    // box refused it (its message said why): the output waits for a value the box takes.
    bool TakeTypedValues();
    // The start-temperature box entered (Enter, or leaving it); false when it was refused.
    bool txtStartTemp_Entered();
    // frmGraph_menus.cpp
    void buildMenus();
    void buildToolbar();
    // frmGraph_views.cpp
    void ShowViewPanels(QGroupBox* shown, bool pwiRefOrig);
    // The "Full Tavo" view; its first use lays the legend out by `legendMask`.
    void ShowFullTavoView(const QString& legendMask);
    void LegendRebuild(int channelCount, const QString& mask);
    void TickLine(int line, bool on);
    // The X-v and Z-v lines as the Tavo panel's first use shows them for `tavoModel`.
    void ShowVibrationLines(int tavoModel);
    void TavoModelStep(int model);
    // frmGraph_redraw.cpp
    void Form_Load();
    void FirstTimeSetup();
    void RedrawTick();
    template <class F> void guarded(F&& step);

    AppState& s_;
    QString cmnDlgFileName_; // the open/save dialog keeps its last name between uses
    QString startTempDrawn_; // the start temperature the picture lines the curves up at
    QPointer<frmInform> inform_;
    QPointer<frmPopUpMenu> popup_;
    // A model was chosen while a comparison stood: slot 1 keeps the channels of the one before.
    bool slot1ByModelBefore_ = false;
    bool shutDownDone_ = false;
    bool shutDownUnderWay_ = false;
    bool settingsSaveFailureShown_ = false; // Exit and the close each save; one message is enough
    std::unique_ptr<report::ReportPrinter> printer_;
};
