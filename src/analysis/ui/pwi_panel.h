#pragma once
// The "Tavo PWI" panel (ssframePWI) of the graph window: the specification table of the chosen
// solder paste, the PWI result grid (eight statistics by eight channels, a spread line and a
// verdict line), the zone set-point grid and the reference options. It lies over the Tavo
// panel; the Tavo side sets its height and visibility. The analysis (AnalysisUi) fills it.

#include <QGroupBox>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
struct OptionsRecord;
struct SpecRecord;

class PwiPanel : public QGroupBox {
    Q_OBJECT
  public:
    explicit PwiPanel(QWidget* parent = nullptr);

    // Reference options 0 "Ref PCB", 1 "Cur PCB", 3 "OrigPCB", 4 "SimPCB" (2 unused).
    std::array<QRadioButton*, 5> OptPWIRef{};
    // Specification table.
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
    // Zone set-points of zones 1..16 at 0..15.
    std::array<QLineEdit*, 16> txtTopSZ{};
    std::array<QLineEdit*, 16> txtBotSZ{};
    // The grid, item 1..8 (PwiItem) and channel 1..8: value labels lblT1SecP .. lblMaxFallP,
    // PWI labels lblT1SecPWI .. lblMaxFallPWI, spread labels lblT1SecPdev .. lblMaxFallPdev;
    // null outside the grid.
    QLabel* valueLabel(int item, int channel) const;
    QLabel* pwiLabel(int item, int channel) const;
    QLabel* spreadLabel(int item) const;
    QLabel* lblMaxPWI = nullptr;
    QLabel* lblOKNG = nullptr;

    // The panel's caption, with the notice beside it while the selected paste has no limits
    // (empty: no notice).
    void showNotice(const QString& notice);
    // The selected specification's limits in the table.
    void showSpec(const SpecRecord& spec);
    // The set-points of the zones in use (up to 16); the boxes of the other zones empty.
    void showZoneSetPoints(const OptionsRecord& o);
    // Shows "Ref PCB" and "Cur PCB", or "OrigPCB" and "SimPCB" in their places.
    void showReferenceOptions(bool simulationPair);
    // Background of one PWI cell: light green marks the largest PWI, white unmarks it.
    void markCell(int item, int channel, bool marked);
    // Empties every value and PWI cell (backgrounds white) and the verdict line.
    void clearTable();
    // Empties the value and PWI cells of the channels above `channels` (backgrounds white): the
    // rows a checker model without those channels does not fill.
    void clearRowsAbove(int channels);

  signals:
    // The user (or code) switched reference option `index` on.
    void referenceChosen(int index);

  private:
    void buildGrid(QWidget* area);

    std::array<std::array<QLabel*, 8>, 8> value_{}; // [item - 1][channel - 1]
    std::array<std::array<QLabel*, 8>, 8> pwi_{};
    std::array<QLabel*, 8> spread_{};
};
