#pragma once
// The Tavo panel (ssframeTavo, "Full Tavo") of the graph window: the workflow steps (1. Load Ref
// PCB, 2. Load Ref Tavo Profile, 3. the current Tavo profile from a file or a live run, 4. Cur
// Tavo -> Cur PCB, Display All Graph, Load Cur PCB), the buttons that open the project,
// Tavo-option, colour, paste and live-run windows, the "View PWI" toggle, and the labels that
// show the comparison: per channel its verdict, the X-v and Z-v maxima, the totals, the limits
// and the file of each step. The panel builds and places its controls and runs their handlers
// over the comparison engine; what belongs to the graph window (its file caption, the live-run
// window, "Tavo Clear" with the view's set-up) it asks for through signals and hooks.
//
// The panel's texts live in TavoLabels; ShowTavoLabels puts them on the labels whenever a step
// says they changed (TavoHooks::labelsChanged). Every step raises the workflow flags it needs
// just before the window or call it opens and clears them again on every way out, so between
// steps all flags are clear.

#include "platform/ui/panel_widgets.h"

#include <QGroupBox>
#include <QPointer>
#include <array>
#include <functional>

struct AppState;
struct JudgeChecks;
class AnalysisUi;
class GraphUi;
class QCheckBox;
class QDialog;
class QLabel;
class QPushButton;

namespace tavo {

class PwiPanelVisibility;

class TavoPanel : public QGroupBox {
    Q_OBJECT
  public:
    TavoPanel(AppState& state, GraphUi& graph, AnalysisUi& analysis,
              PwiPanelVisibility& pwiVisibility, QWidget* parent = nullptr);

    // Workflow and launch buttons, at the places the PWI panel's two heights are measured by.
    QPushButton* sscmdLoadVirtualPCB = nullptr;
    QPushButton* sscmdRunRefPCB = nullptr;
    QPushButton* sscmdRunRefPCB1 = nullptr;
    QPushButton* sscmdLoadPCB = nullptr;
    QPushButton* sscmdLoadProject = nullptr;
    QPushButton* sscmdTavoClear = nullptr;
    QPushButton* sscmdRunCurTavo = nullptr;
    QPushButton* sscmdConvRefTolGraph = nullptr;
    QPushButton* sscmdRegisterModel = nullptr;
    QPushButton* sscmdConvCurTargetGraph = nullptr;
    QPushButton* SSCommand12 = nullptr; // "Tavo Options"
    QPushButton* SSCommand11 = nullptr; // "Color"
    QPushButton* sscmdDispAllGraph = nullptr;
    QPushButton* sscmdTarget2PCB = nullptr;
    QPushButton* sscmdPWIOptions = nullptr;
    QPushButton* sscmdViewPWI = nullptr;
    QCheckBox* chkTavoPWI = nullptr;  // "PWI": the Tavo steps run the PWI analysis
    QCheckBox* chkRefGraph = nullptr; // the Tavo row of the judgement: "Ref", "Cur", "High-Low"
    QCheckBox* chkTargetGraph = nullptr;
    QCheckBox* chkTolGraph = nullptr;
    QCheckBox* chkRefPCB = nullptr; // the PCB row
    QCheckBox* chkTargetPCB = nullptr;
    QCheckBox* chkTolPCB = nullptr;
    // Never shown; kept ticked as the legend's chkColor boxes are.
    std::array<QCheckBox*, 10> chkSensor{};

    // Values the Tavo computations read back; never shown.
    QLabel* lblTimeBeforePT = nullptr;
    QLabel* lblTimeAfterPT = nullptr;
    QLabel* lblTolBeforePT = nullptr;
    QLabel* lblTolAfterPT = nullptr;
    QLabel* lblTolPT = nullptr;
    QLabel* lblAvePTTime = nullptr;
    QLabel* lblTargAvePTTime = nullptr;
    QLabel* lblPCBAvePTTime = nullptr;
    // Shown results. Per channel row ("S1".."S8", "X-v", "Z-v" in lineCaption) the verdict and,
    // for X-v and Z-v, the current Tavo maximum in g; the other maxima and times are kept
    // hidden.
    std::array<QLabel*, 10> lineCaption{};
    std::array<QLabel*, 10> lblTavoOKNG{};
    std::array<QLabel*, 8> lblMaxTempTavo{};
    std::array<QLabel*, 8> lblMaxSecTavo{};
    std::array<QLabel*, 10> lblMaxTempTarg{};
    std::array<QLabel*, 10> lblMaxSecTarg{};
    QLabel* lblXvLimit = nullptr;
    QLabel* lblZvLimit = nullptr;
    // Beside each limit, the maximum (in g, as the X-v and Z-v rows show it) at which the limit
    // is reached: the limit is on a scale of its own.
    ElidedLabel* lblXvLimitNote = nullptr;
    ElidedLabel* lblZvLimitNote = nullptr;
    QLabel* lblTavoTotalOKNG = nullptr;
    QLabel* lblTavoVibOKNG = nullptr;
    QLabel* lblTavoMaxPWI = nullptr; // written by the PWI analysis
    QLabel* lblTavoPWIOKNG = nullptr;
    QLabel* lblGraphOKNG = nullptr;
    // The file of each step under its button: 0 Ref PCB, 1 Ref Tavo, 2 Cur Tavo, 3 predicted Cur
    // PCB, 4 loaded Cur PCB; 5 the project, at the top right.
    std::array<ElidedLabel*, 6> lblTavoFileName{};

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
    void SSCommand12_Click(); // "Tavo Options", modeless; a second press brings it forward
    // The Tavo options window, kept by the graph window, on screen with `opener`.
    void ShowTavoOptions(QWidget& opener);
    // The hidden sensor box of a line: its curves in every row, and the legend box likewise.
    void chkSensor_Click(int index);

    // The step buttons as the "Full Tavo" view leaves them: all four usable, step 3 loading a
    // file, the second "Run Ref PCB" hidden.
    void ShowFullTavoButtons();
    // ... and as the "Tavo PWI" view does: step 3 runs live; steps 2 and 3 usable once their
    // reference is loaded; step 4 and Display All not.
    void ShowTavoPwiButtons();
    // Puts TavoLabels on the labels (verdicts "OK" in light blue, "NG" in light red) and makes
    // the steps a built reference leads to usable.
    void ShowTavoLabels();
    // The panel's caption, with the Tavo limits not set (which the judgement leaves unjudged).
    void ShowLimitsNotice();
    // Blanks the PWI verdict pair.
    void ClearTavoPwiLabels();
    // The X-v and Z-v maxima are shown for the Tavo models that measure vibration.
    void ShowVibrationMaxima(bool shown);
    JudgeChecks judgeChecks() const;
    QDialog* projectWindow() const;

    // Shows the live-run window modally in the role the flags give it. Set by the graph window;
    // unset, the run is refused with a message.
    std::function<void()> runLiveWindow;
    // The "Simulation" view is selected (the picker's Orig PCB role).
    std::function<bool()> simulationViewSelected;

  signals:
    // "Tavo Clear": the graph window starts the panel afresh.
    void tavoClearClicked();
    // A step put a profile in slot 1: the graph window's file caption and run time show it.
    void fileCaptionChanged(const QString& path);
    void fileTimeChanged(const QString& time);

  private:
    void buildButtons();
    void buildChannelRows();
    void buildResults();
    void buildFileNames();
    // Steps 2 and 3 of the Tavo PWI view, usable once their reference is named.
    void enablePwiViewSteps();
    // The picker in the role the flags give it; `outsideTables` as RunTavoPicker leaves it.
    bool runPicker(QString& outsideTables);
    void runLive();
    // The graph window shows the panel's texts.
    void labelsChanged();

    AppState& s_;
    GraphUi& graph_;
    AnalysisUi& analysis_;
    PwiPanelVisibility& pwiVisibility_;
    QPointer<QDialog> project_;
    QPointer<QDialog> register_;
    QPointer<QDialog> tavoOptions_;
};

} // namespace tavo
