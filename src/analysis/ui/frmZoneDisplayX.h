#pragma once
// The oven-zone table: a modal window computed once while it loads from the settings record and
// the profile in slot 1 (see zone_table.h); it changes nothing outside itself.

#include <QDialog>
#include <array>

struct AppState;
class QLabel;
class QPushButton;

class frmZoneDisplayX : public QDialog {
    Q_OBJECT
  public:
    explicit frmZoneDisplayX(const AppState& state, QWidget* parent = nullptr);

    static QString caption();

    std::array<QLabel*, 24> lblZone{};
    std::array<QLabel*, 24> lblUpper{};
    std::array<QLabel*, 24> lblLower{};
    std::array<QLabel*, 24> lblLength{};
    std::array<QLabel*, 24> lblStartTime{};
    std::array<QLabel*, 24> lblEndTime{};
    // lblS1Slope .. lblS8Slope at 0..7.
    std::array<std::array<QLabel*, 24>, 8> lblSlope{};
    QPushButton* SSCommand1 = nullptr; // "Close"

  private:
    void Form_Load(const AppState& s);
    int rowTop(int k) const; // pixels

    int rowHeight_ = 16; // pixels, from row top to row top
};
