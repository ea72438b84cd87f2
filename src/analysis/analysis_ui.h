#pragma once
// The analysis side of the graph window: the contents of the "Tavo PWI" panel (specification
// table, zone set-point grid, reference options, PWI result grid) and of the "Temperature Zone
// Analysis" panel (range boxes and per-channel table), with the operations that fill them. The
// graph window creates one, places the two areas in its panel frames and calls the operations.

#include <QObject>
#include <array>
#include <functional>

struct AppState;
class GraphUi;
class QLineEdit;
class QRadioButton;
class QWidget;

class AnalysisUi : public QObject {
    Q_OBJECT
  public:
    AnalysisUi(AppState& state, GraphUi& graph, QWidget* parent);
    ~AnalysisUi() override;

    QWidget* pwiArea() const { return pwiArea_; }           // inside ssframePWI
    QWidget* tempZoneArea() const { return tempZoneArea_; } // inside ssframeTempZone

    // Reference options 0 "Ref PCB", 1 "Cur PCB", 3 "OrigPCB", 4 "SimPCB" (2 unused).
    std::array<QRadioButton*, 5> OptPWIRef{};
    // Range boxes of the "Temp Zone" panel, windows T1..T6 at index 0..5.
    std::array<QLineEdit*, 6> txtTempA{};
    std::array<QLineEdit*, 6> txtTempB{};

    // Operations the graph window's views and the start-up call.
    void RefreshPwiSpecTable();   // spec table and zone set-point grid of the PWI panel
    void FillPwiSpecTable();
    void FillTempZoneRangeBoxes();
    void ShowPwiResults(int index);
    void ClearPwiRecords();
    void ClearPwiTable();
    void RunTempZoneView();       // what the "Temp Zone" view runs after showing its panel
    void ShowSpecEditor();        // the "PWI Options" window

    // Set by the graph window: the paste list changed (keep it and SolderPasteIdx in step).
    std::function<void()> pasteListChanged;

  private:
    AppState& s_;
    GraphUi& graph_;
    QWidget* pwiArea_ = nullptr;
    QWidget* tempZoneArea_ = nullptr;
};
