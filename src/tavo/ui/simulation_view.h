#pragma once
// The graph window's "Simulation" view (ssframeSimulation): the recipe boxes, the conveyor-speed
// change, loading the baseline PCB profile, simulating an edited recipe on it and storing the
// result as a data file. In this view slot 3 holds the baseline, slot 2 the simulated profile
// (slot 4 is scratch), and the stored PWI grids 3 ("OrigPCB") and 4 ("SimPCB") belong to them.
// The panel builds its controls and runs their commands; the Tavo panel's "PWI" box and the
// graph window's file caption it reads through the Tavo hooks.

#include "tavo/panel_rules.h"
#include "tavo/recipe_simulation.h"
#include "tavo/simulated_header.h"

#include <QGroupBox>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

struct AppState;
struct ProfileSet;
class AnalysisUi;
class GraphUi;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavo {

class PwiPanelVisibility;

class SimulationView : public QGroupBox {
    Q_OBJECT
  public:
    SimulationView(AppState& state, GraphUi& graph, AnalysisUi& analysis,
                   PwiPanelVisibility& pwiVisibility, QWidget* parent = nullptr);
    ~SimulationView() override;

    // Zone z's set-points at 15 + z (entries 0..15 are the PWI panel's grid and stay empty
    // here), fans at z - 1. Zones 17..24 have boxes that are never shown.
    std::array<QLineEdit*, 40> txtTopSZ{};
    std::array<QLineEdit*, 40> txtBotSZ{};
    std::array<QLineEdit*, 24> txtFanTopSZ{};
    std::array<QLineEdit*, 24> txtFanBotSZ{};
    QComboBox* cboCVDelta = nullptr;
    QLabel* lblCV = nullptr;
    QLabel* lblOrigPCBFileName = nullptr;
    QCheckBox* chkSimGraph = nullptr;
    QCheckBox* chkOriginalGraph = nullptr;
    QPushButton* sscmdLoadOrigPCB = nullptr;
    QPushButton* sscmdDispSimGraph = nullptr;
    QPushButton* sscmdStoreSimGraph = nullptr;
    QPushButton* sscmdSimViewPWI = nullptr;

    // Entering the view after its panel is shown: the stored "OrigPCB" grid, the recipe boxes,
    // the line speed and the speed-change list at "0".
    void OptSimulation_Click();
    void sscmdLoadOrigPCB_Click();   // "Load Original PCB Profile"
    void sscmdDispSimGraph_Click();  // "Simulate and Display"
    void sscmdStoreSimGraph_Click(); // "Store Simulation Profile"
    void sscmdSimViewPWI_Click();    // "View PWI" / "Off PWI"

    // The fan values of the zones in use from the settings, the others emptied.
    void ShowFanValues();
    // A profile loaded into slot 1 put its recipe into the settings: the boxes and the line
    // speed show that recipe and the speed change goes back to "0", so that nothing of an
    // earlier simulation stands beside the profile shown.
    void ShowLoadedRecipe();
    // The recipe the boxes and the settings describe, as the simulation reads it.
    RecipeChange CurrentRecipeChange() const;
    // Whether slot 2 still holds what "Simulate and Display" put there since the baseline was
    // loaded: a Cur Tavo step, a live run or anything else that writes slot 2 ends that.
    bool simulated() const;
    // The baseline in slot 3 is taken by another step (or forgotten with the workflow): no name
    // speaks for it, nothing is simulated from it, and its grids and the simulation's go.
    void ForgetBaseline();
    // Index of the speed-change list; 30 ("0") until the view has filled it.
    int cvDeltaIndex() const;
    // Another view is chosen: the simulated profile stays with this view. When slot 1 still
    // holds the simulation, it gets back the profile it held before (the baseline as loaded,
    // under its file name) and the picture shows that profile alone, as when it was opened, so
    // that no other view draws, analyses or prints the simulation under the file's name.
    // Otherwise the picture is painted again as the other views paint it: zones marked at the
    // oven's own speed, with the acceleration scale.
    void LeaveView();

  private:
    void showGraphsNotice();
    void buildZoneGrid();
    void buildCommands();
    void fillRecipeBoxes();
    // The PWI grids of the baseline and of its simulation, and what shows them, are emptied.
    void forgetBaselineGrids();
    int speedDelta() const;
    // The first top set-point box of the zones in use that holds no number, or one outside the
    // set temperatures a file keeps, as the refusal that names it; empty when every one is taken.
    QString topBoxRefused() const;
    bool tavoPwiTicked() const;

    AppState& s_;
    GraphUi& graph_;
    AnalysisUi& analysis_;
    PwiPanelVisibility& pwiVisibility_;
    // Fingerprint of slot 2's samples as the last simulation left them; none until one ran.
    std::optional<uint64_t> simulatedSamples_;
    // The recipe that simulation ran with: what a stored file claims.
    std::optional<SimulatedRecipe> simulatedRecipe_;
    // What the checker said of the baseline run, as its file's header holds it.
    LoggerReadings baselineReadings_;
    // Slot 1 and its file name as they were before a simulation wrote its samples there, and
    // the fingerprint of slot 1 as the last simulation left it.
    std::unique_ptr<ProfileSet> beforeSimulation_;
    QString beforeSimulationFile_;
    std::optional<uint64_t> slot1Simulated_;
    // Where the zone grid ends, in pixels: the speed change stands to its right.
    int gridRight_ = 0;
};

} // namespace tavo
