#pragma once
// The graph window's "Simulation" view: the recipe boxes, the conveyor-speed change, loading the
// baseline PCB profile, simulating an edited recipe on it and storing the result as a data file.
// In this view slot 3 holds the baseline, slot 2 the simulated profile (slot 4 is scratch), and
// the stored PWI grids 3 ("OrigPCB") and 4 ("SimPCB") belong to them. The graph window builds
// the controls and hands them over; this class runs the view's commands.

#include "tavo/recipe_simulation.h"

#include <array>
#include <functional>

struct AppState;
class AnalysisUi;
class GraphUi;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tavo {

class PwiPanel;

struct SimulationControls {
    // Zone z's set-points at 15 + z (entries 0..15 belong to the PWI panel), fans at z - 1.
    std::array<QLineEdit*, 40> txtTopSZ{};
    std::array<QLineEdit*, 40> txtBotSZ{};
    std::array<QLineEdit*, 24> txtFanTopSZ{};
    std::array<QLineEdit*, 24> txtFanBotSZ{};
    QComboBox* cboCVDelta = nullptr;
    QLabel* lblCV = nullptr;
    QLabel* lblOrigPCBFileName = nullptr;
    QCheckBox* chkSimGraph = nullptr;
    QCheckBox* chkOriginalGraph = nullptr;
    QCheckBox* chkTavoPWI = nullptr; // the Tavo panel's "PWI"
    QLabel* lblFileName = nullptr;   // the graph window's file caption
    QPushButton* sscmdSimViewPWI = nullptr;
};

class SimulationView {
  public:
    SimulationView(AppState& state, GraphUi& graph, AnalysisUi& analysis, PwiPanel& pwiPanel,
                   SimulationControls controls, QWidget* dialogParent);

    // Entering the view after its panel is shown: the stored "OrigPCB" grid, the recipe boxes,
    // the line speed and the speed-change list at "0".
    void OptSimulation_Click();
    void sscmdLoadOrigPCB_Click();   // "Load Original PCB Profile"
    void sscmdDispSimGraph_Click();  // "Simulate and Display"
    void sscmdStoreSimGraph_Click(); // "Store Simulation Profile"
    void sscmdSimViewPWI_Click();    // "View PWI" / "Off PWI"

    // The recipe the boxes and the settings describe, as the simulation reads it.
    RecipeChange CurrentRecipeChange() const;
    // Whether "Simulate and Display" has run since the baseline was loaded.
    bool simulated() const { return simulated_; }

  private:
    void fillRecipeBoxes();
    int speedDelta() const;

    AppState& s_;
    GraphUi& graph_;
    AnalysisUi& analysis_;
    PwiPanel& pwi_;
    SimulationControls c_;
    QWidget* parent_;
    bool simulated_ = false;
};

// Cm/min change of a list index of the speed-change list ("+30" at 0, "0" at 30, "-30" at 60).
inline int SpeedDeltaOfIndex(int index) {
    return index < 0 ? 0 : 30 - index;
}
// Default name of the stored simulation: the baseline's name up to its first "." and "_Sim".
QString SimulationStoreName(const QString& baselineName);

} // namespace tavo
