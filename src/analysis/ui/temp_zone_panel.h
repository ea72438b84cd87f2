#pragma once
// The "Temperature Zone Analysis" panel (ssframeTempZone) of the graph window: the limit boxes
// of the five temperature windows and of the peak, and per channel the time and slope in each
// window, the peak and the steepest rise and fall. The analysis (AnalysisUi) fills it.

#include "analysis/zone_analysis.h"

#include <QGroupBox>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
struct SpecRecord;

class TempZonePanel : public QGroupBox {
    Q_OBJECT
  public:
    explicit TempZonePanel(QWidget* parent = nullptr);

    // Range boxes, windows T1..T6 at index 0..5 (T6: the peak).
    std::array<QLineEdit*, 6> txtTempA{};
    std::array<QLineEdit*, 6> txtTempB{};
    // Per channel (0..7) results; windows 1..5 at 0..4.
    std::array<std::array<QLabel*, 8>, 5> lblTSec{};   // lblT1Sec .. lblT5Sec
    std::array<std::array<QLabel*, 8>, 5> lblTSlope{}; // lblT1Slope .. lblT5Slope
    std::array<QLabel*, 8> lblPeakT{};
    std::array<QLabel*, 8> lblMaxRise{};
    std::array<QLabel*, 8> lblMaxFall{};
    QPushButton* SSCommand7 = nullptr; // "Run", created hidden

    // The panel's caption, with the notice beside it while the selected paste has no limits
    // (empty: no notice).
    void showNotice(const QString& notice);
    // The specification's six windows in the range boxes.
    void showRanges(const SpecRecord& spec);
    // The limits the zone analysis reads: the settings record's copies of T1..T5 and the peak.
    void showRanges(const OptionsRecord& o);
    // The rows an analysis worked out; rows it left empty keep their texts.
    void showRows(const analysis::ZoneTableTexts& rows);
    // Every channel's row blank: nothing worked out for the profile shown.
    void clearRows();

  signals:
    void runClicked(); // "Run"
};
