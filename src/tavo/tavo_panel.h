#pragma once
// The Tavo panel of the graph window: the workflow steps (1. Load Ref PCB, 2. Load Ref Tavo
// Profile, 3. the current Tavo profile from a file or a live run, 4. Cur Tavo -> Cur PCB,
// Display All Graph, Load Cur PCB), the buttons that open the project, Tavo-option and live-run
// windows, and the "View PWI" toggle. The graph window builds the controls and hands them over;
// this class runs their handlers over the comparison engine and mirrors the panel's texts
// (TavoLabels) into the labels.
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
    QPushButton* SSCommand12 = nullptr; // "Tavo Options"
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

    // Labels mirrored from TavoLabels.
    QLabel* lblTimeBeforePT = nullptr;
    QLabel* lblTimeAfterPT = nullptr;
    QLabel* lblTolBeforePT = nullptr;
    QLabel* lblTolPT = nullptr;
    QLabel* lblTolAfterPT = nullptr;
    QLabel* lblXvLimit = nullptr;
    QLabel* lblZvLimit = nullptr;
    QLabel* lblPCBAvePTTime = nullptr;
    QLabel* lblAvePTTime = nullptr;
    QLabel* lblTargAvePTTime = nullptr;
    std::array<QLabel*, 8> lblMaxTempTavo{};
    std::array<QLabel*, 8> lblMaxSecTavo{};
    std::array<QLabel*, 10> lblMaxTempTarg{};
    std::array<QLabel*, 10> lblMaxSecTarg{};
    std::array<QLabel*, 10> lblTavoOKNG{};
    QLabel* lblTavoTotalOKNG = nullptr;
    QLabel* lblTavoVibOKNG = nullptr;
    QLabel* lblGraphOKNG = nullptr;
    std::array<QLabel*, 6> lblTavoFileName{};
};

// "20", yy, "-", mm, "-", dd, " ", hh, ":", mi from the last 15 characters of a converted Cur
// PCB file name (yymmdd_hhmm and a four-character extension); nothing for a shorter name.
std::optional<QString> FileTimeOfConvertedName(const QString& name);

class TavoPanel {
  public:
    TavoPanel(AppState& state, GraphUi& graph, AnalysisUi& analysis, PwiPanel& pwiPanel,
              TavoPanelControls controls, QWidget* window);
    ~TavoPanel();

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
    void SSCommand12_Click(); // "Tavo Options"
    void sscmdViewPWI_Click();

    // The panel's first-use texts: tolerances and limits from the settings, every maximum,
    // verdict, peak-time and file-name text blank.
    void ResetPanelTexts();
    // Writes TavoLabels into the labels (verdicts in blue or red).
    void MirrorLabels();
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

    AppState& s_;
    GraphUi& graph_;
    AnalysisUi& analysis_;
    PwiPanel& pwi_;
    TavoPanelControls c_;
    QWidget* window_;
    QPointer<QDialog> project_;
    QPointer<QDialog> register_;
    QPointer<QDialog> options_;
};

} // namespace tavo
