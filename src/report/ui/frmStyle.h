#pragma once
// The print line-style window: one of six black-and-white line styles per printed line
// (sensors 1 to 8, X-v, Z-v) and the switch for black-and-white printing. "OK" stores them in
// the settings record and options.cfg.

#include <QDialog>
#include <array>

struct AppState;
class GraphUi;
class PictureBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class frmStyle : public QDialog {
    Q_OBJECT
  public:
    // The graph's legend boxes are repainted after "OK" when graph is given.
    frmStyle(AppState& state, GraphUi* graph, QWidget* parent = nullptr);

    static QString caption();

    std::array<QLabel*, 10> lblSensor{};
    std::array<PictureBox*, 10> picStyle{};
    std::array<QComboBox*, 10> cboStyle{};
    std::array<PictureBox*, 6> picSample{};
    std::array<QLabel*, 6> Label1{};
    QCheckBox* Check1 = nullptr;
    QPushButton* sscmdStore = nullptr; // "OK"
    QPushButton* sscmdExit = nullptr;  // "Close"

    void cboStyle_Click(int index);
    void sscmdStore_Click();
    void sscmdExit_Click();

    // Draws a style's sample line across the middle of a picture.
    static void DrawStyleSample(PictureBox& pic, int style);

  private:
    void Form_Load();
    void Form_Activate();

    AppState& s_;
    GraphUi* graph_;
};
