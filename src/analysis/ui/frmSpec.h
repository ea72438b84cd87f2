#pragma once
// The "PWI Options" window: edits the ten solder-paste specifications. Choosing a paste makes it
// the selected specification at once; "OK" stores the shown fields and writes specs.cfg. Shown
// modeless: the graph window stays usable while it is open.

#include <QDialog>
#include <array>
#include <functional>

struct AppState;
struct SpecRecord;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmSpec : public QDialog {
    Q_OBJECT
  public:
    explicit frmSpec(AppState& state, QWidget* parent = nullptr);

    static QString caption();

    std::array<QRadioButton*, 10> optSolderPaste{};
    QLineEdit* txtSolderPasteName = nullptr;
    QLineEdit* txtMaxRisingLow = nullptr;
    QLineEdit* txtMaxRisingHigh = nullptr;
    QLineEdit* txtMaxFallingLow = nullptr;
    QLineEdit* txtMaxFallingHigh = nullptr;
    QComboBox* cboDeltat = nullptr;
    std::array<QLineEdit*, 6> txtTempA{};
    std::array<QLineEdit*, 6> txtTempB{};
    std::array<QLineEdit*, 5> txtTimeLengthA{};
    std::array<QLineEdit*, 5> txtTimeLengthB{};
    QLineEdit* txtMaxPWI = nullptr;
    QPushButton* sscmdSetDefaultValue = nullptr;
    QPushButton* sscmdEnter = nullptr;
    QPushButton* sscmdExit = nullptr;

    // "OK" made the paste chosen here the selected one: the graph window's list and the displays
    // of the selected specification follow it. Choosing a paste alone changes neither.
    std::function<void()> selectionChanged;
    // "OK" stored and wrote the specifications: the graph window refreshes its displays.
    std::function<void()> specsStored;

    // Handlers.
    void Form_Load();
    void optSolderPaste_Click(int index);
    void sscmdEnter_Click();
    void sscmdSetDefaultValue_Click();
    void sscmdExit_Click();

    // Shows the selected specification again (the graph window's list chose another one).
    void ShowSelectedSpec();

  private:
    void ShowSpecInEditor();
    SpecRecord& shown();
    // The numeric boxes into a record; false, with a message naming the first bad box and
    // nothing stored, when one is not a number in its field's range or a range's ends stand in
    // the wrong order.
    bool readBoxes(SpecRecord& into);

    AppState& s_;
    bool loading_ = false;
};
