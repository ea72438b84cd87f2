#pragma once
// The Tavo panel of the graph window: the workflow steps (1. Load Ref PCB, 2. Load Ref Tavo
// Profile, 3. the current Tavo profile from a file or a live run, 4. Cur Tavo -> Cur PCB,
// Display All Graph, Load Cur PCB), the buttons that open the project, Tavo-option and live-run
// windows, and the "View PWI" toggle. The graph window builds the controls and hands them over;
// this class runs their handlers over the comparison engine. The panel's texts live in
// TavoLabels; the graph window shows them whenever a step says they changed.
//
// Every step raises the workflow flags it needs just before the window or call it opens and
// clears them again on every way out, so between steps all flags are clear.

#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <optional>

struct AppState;
struct JudgeChecks;
class AnalysisUi;
class GraphUi;
class QCheckBox;
class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace tavo {

class PwiPanel;

struct TavoPanelControls {
    QPushButton* sscmdLoadVirtualPCB = nullptr;
    QPushButton* sscmdRunRefPCB = nullptr;
    QPushButton* sscmdRunRefPCB1 = nullptr;
    QPushButton* sscmdLoadPCB = nullptr;
    QPushButton* sscmdLoadProject = nullptr;
    QPushButton* sscmdRunCurTavo = nullptr;
    QPushButton* sscmdConvRefTolGraph = nullptr;
    QPushButton* sscmdRegisterModel = nullptr;
    QPushButton* sscmdConvCurTargetGraph = nullptr;
    QPushButton* sscmdDispAllGraph = nullptr;
    QPushButton* sscmdTarget2PCB = nullptr;
    QPushButton* sscmdViewPWI = nullptr;
    QCheckBox* chkTavoPWI = nullptr;
    QCheckBox* chkRefGraph = nullptr; // the Tavo row: "Ref", "Cur", "High-Low"
    QCheckBox* chkTargetGraph = nullptr;
    QCheckBox* chkTolGraph = nullptr;
    QCheckBox* chkRefPCB = nullptr; // the PCB row
    QCheckBox* chkTargetPCB = nullptr;
    QCheckBox* chkTolPCB = nullptr;
    QLabel* lblFileName = nullptr;
    QLabel* lblFileTime = nullptr;
};

// "20", yy, "-", mm, "-", dd, " ", hh, ":", mi from the last 15 characters of a converted Cur
// PCB file name (yymmdd_hhmm and a four-character extension); nothing for a shorter name.
std::optional<QString> FileTimeOfConvertedName(const QString& name);

class TavoPanel {
  public:
    TavoPanel(AppState& state, GraphUi& graph, AnalysisUi& analysis, PwiPanel& pwiPanel,
              TavoPanelControls controls, QWidget* window);

    // The workflow steps.
    void sscmdLoadPCB_Click();            // 1. Load Ref PCB
    void sscmdConvRefTolGraph_Click();    // 2. Load Ref Tavo Profile
    void sscmdConvCurTargetGraph_Click(); // 3. current Tavo: live run or file
    void sscmdTarget2PCB_Click();         // 4. Cur Tavo -> Cur PCB
    void sscmdDispAllGraph_Click();       // Display All Graph
    void sscmdLoadVirtualPCB_Click();     // Load Cur PCB (Ref PCB or Cur PCB)

    // Launch buttons and the toggle.
    void sscmdRunCurTavo_Click(); // "Run Ref Tavo"
    void sscmdRunRefPCB_Click();  // both "Run Ref PCB" buttons
    void sscmdLoadProject_Click();
    void sscmdRegisterModel_Click();
    void sscmdViewPWI_Click();

    JudgeChecks judgeChecks() const;

    // Shows the live-run window modally in the role the flags give it. Set by the graph window;
    // unset, the run is refused with a message.
    std::function<void()> runLiveWindow;
    // The "Simulation" view is selected (the picker's Orig PCB role).
    std::function<bool()> simulationViewSelected;

    QDialog* projectWindow() const;

  private:
    bool runPicker();
    void runLive();
    // The graph window shows the panel's texts.
    void labelsChanged();

    AppState& s_;
    GraphUi& graph_;
    AnalysisUi& analysis_;
    PwiPanel& pwi_;
    TavoPanelControls c_;
    QWidget* window_;
    QPointer<QDialog> project_;
    QPointer<QDialog> register_;
};

} // namespace tavo
