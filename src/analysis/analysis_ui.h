#pragma once
// The analysis side of the graph window: the contents of the "Tavo PWI" panel (specification
// table, zone set-point grid, reference options, PWI result grid) and of the "Temperature Zone
// Analysis" panel (range boxes and per-channel table), with the operations that fill them. The
// graph window creates one, places the two areas in its panel frames and calls the operations.
// The figures come from the plain computations in pwi_analysis.h, zone_analysis.h and
// zone_table.h; this class only shows them.

#include "analysis/zone_analysis.h"

#include <QObject>
#include <QPointer>
#include <array>
#include <functional>

struct AppState;
class GraphUi;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class frmSpec;

class AnalysisUi : public QObject {
    Q_OBJECT
  public:
    AnalysisUi(AppState& state, GraphUi& graph, QWidget* parent);
    ~AnalysisUi() override;

    QWidget* pwiArea() const { return pwiArea_; }           // inside ssframePWI
    QWidget* tempZoneArea() const { return tempZoneArea_; } // inside ssframeTempZone
    // lblTavoMaxPWI and lblTavoPWIOKNG, for the graph window to place in the Tavo panel.
    QWidget* tavoVerdictArea() const { return tavoVerdictArea_; }

    // Reference options 0 "Ref PCB", 1 "Cur PCB", 3 "OrigPCB", 4 "SimPCB" (2 unused).
    std::array<QRadioButton*, 5> OptPWIRef{};
    // Range boxes of the "Temp Zone" panel, windows T1..T6 at index 0..5.
    std::array<QLineEdit*, 6> txtTempA{};
    std::array<QLineEdit*, 6> txtTempB{};

    // PWI panel: specification table.
    std::array<QLineEdit*, 6> txtTempAP{};
    std::array<QLineEdit*, 6> txtTempBP{};
    std::array<QLabel*, 5> lblTimeLengthA{};
    std::array<QLabel*, 5> lblTimeLengthB{};
    QLabel* lblMaxRiseLow = nullptr;
    QLabel* lblMaxRiseHigh = nullptr;
    QLabel* lblMaxFallLow = nullptr;
    QLabel* lblMaxFallHigh = nullptr;
    QLabel* lblPeakTLow = nullptr;
    QLabel* lblPeakTHigh = nullptr;
    // PWI panel: zone set-points of zones 1..16 at 0..15.
    std::array<QLineEdit*, 16> txtTopSZ{};
    std::array<QLineEdit*, 16> txtBotSZ{};
    // PWI grid, item 1..8 (PwiItem) and channel 1..8: value labels lblT1SecP .. lblMaxFallP,
    // PWI labels lblT1SecPWI .. lblMaxFallPWI, spread labels lblT1SecPdev .. lblMaxFallPdev.
    QLabel* valueLabel(int item, int channel) const;
    QLabel* pwiLabel(int item, int channel) const;
    QLabel* spreadLabel(int item) const;
    QLabel* lblMaxPWI = nullptr;
    QLabel* lblOKNG = nullptr;
    QLabel* lblTavoMaxPWI = nullptr;
    QLabel* lblTavoPWIOKNG = nullptr;

    // "Temp Zone" panel: per channel (0..7) results; windows 1..5 at 0..4.
    std::array<std::array<QLabel*, 8>, 5> lblTSec{};   // lblT1Sec .. lblT5Sec
    std::array<std::array<QLabel*, 8>, 5> lblTSlope{}; // lblT1Slope .. lblT5Slope
    std::array<QLabel*, 8> lblPeakT{};
    std::array<QLabel*, 8> lblMaxRise{};
    std::array<QLabel*, 8> lblMaxFall{};
    QPushButton* SSCommand7 = nullptr; // "Run", created hidden

    // Operations the graph window's views and the start-up call.
    void RefreshPwiSpecTable(); // spec table and zone set-point grid of the PWI panel
    void FillPwiSpecTable();
    void FillTempZoneRangeBoxes();
    void ShowPwiResults(int index);
    void StorePwiResults(int index);
    void UnmarkMaxPwiCell();
    void MarkMaxPwiCell();
    void ClearPwiRecords();
    void ClearPwiTable();
    void AnalyzeProfilePwi();
    void RunTempZoneView(); // what the "Temp Zone" view runs after showing its panel
    void SSCommand7Click(); // the panel's "Run"
    void ShowSpecEditor();  // the "PWI Options" window
    void ShowZoneTable();   // the oven-zone table ("Zone Table ")
    // What the "Tavo PWI" view runs besides its frames and Tavo step buttons: the reference
    // options, the stored Ref PCB grid, the paste limits table and zone grid, TavoMode off.
    void ShowPwiView();
    void OptPWIRefClick(int index);
    // The paste list's selection handler (cboSolderPaste.Click) with the list's new position.
    void cboSolderPasteClick(int index);
    // Removes the zone-limit lines listed in ZoneLineTemp and empties the list. A repaint of the
    // graph wipes the lines and empties the list itself; the "Temp Zone" view draws them anew.
    void EraseZoneLimitLines();

    frmSpec* specEditor() const;

    // Set by the graph window: the paste list must show the specifications again (item texts
    // from PasteListItems(Specs)) and select item SolderPasteIdx, without running its own
    // selection handler; the analysis runs the selection's effects itself.
    std::function<void()> pasteListChanged;
    // What the analyses need of controls the graph window owns.
    std::function<bool()> tavoPwiTicked;          // chkTavoPWI is ticked
    std::function<bool()> tavoFileShown;          // a lblTavoFileName(0..4) holds a name
    std::function<bool()> simulationViewSelected; // the "Simulation" view option is on
    // The legend box of a channel is greyed (nothing to draw). Defaults to reading picLine.
    std::function<bool(int channel)> legendGreyed;

  private:
    void buildPwiArea();
    void buildTempZoneArea();
    void applyPasteSelection();
    void applyZoneRows(const analysis::ZoneTableTexts& rows);

    AppState& s_;
    GraphUi& graph_;
    QWidget* pwiArea_ = nullptr;
    QWidget* tempZoneArea_ = nullptr;
    QWidget* tavoVerdictArea_ = nullptr;
    std::array<std::array<QLabel*, 8>, 8> value_{}; // [item - 1][channel - 1]
    std::array<std::array<QLabel*, 8>, 8> pwi_{};
    std::array<QLabel*, 8> spread_{};
    QPointer<frmSpec> editor_;
};
