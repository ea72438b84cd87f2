#pragma once
// The comparison window: loads data files into the profile sets, chooses the colours and shown
// curves of every set, which sets are drawn, the active set and the start alignment; "OK"
// stores them in the settings record and options.cfg. The graph is not redrawn here.

#include <QColor>
#include <QDialog>
#include <array>

struct AppState;
class GraphUi;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

class frmColor : public QDialog {
    Q_OBJECT
  public:
    frmColor(AppState& state, GraphUi& graph, QWidget* parent = nullptr);

    static QString caption();

    // Row r (0..6) shows colour row r + 1 and loads slot r + 1.
    std::array<QPushButton*, 7> sscmdFile{};
    std::array<QCheckBox*, 7> chkFile{};
    std::array<QRadioButton*, 7> OptRef{};
    std::array<QLabel*, 7> lblFileName{};
    // sscmdColor1..sscmdColor7 and Check1..Check7, column k = line k + 1.
    std::array<std::array<QPushButton*, 10>, 7> sscmdColorRow{};
    std::array<std::array<QCheckBox*, 10>, 7> CheckRow{};
    QCheckBox* chkSyncStartTemp = nullptr;
    QPushButton* sscmdStore = nullptr; // "OK"
    QPushButton* sscmdExit = nullptr;  // "Close"

    // The colour a row's button k shows.
    QColor buttonColor(int row, int k) const { return colors_[size_t(row)][size_t(k)]; }

    void sscmdColor_Click(int row, int k);
    void sscmdFile_Click(int row);
    void sscmdStore_Click();
    void sscmdExit_Click();

  private:
    void Form_Load();
    void setButtonColor(int row, int k, const QColor& c);
    static int rowOfSlot(int slot);

    AppState& s_;
    GraphUi& graph_;
    int openedActive_ = 0; // ActiveSlot when the window opened
    std::array<std::array<QColor, 10>, 7> colors_{};
};
