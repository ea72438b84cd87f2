#pragma once
// The "Serial Port" window: which of COM1..COM16 the checker hangs on, shown with the device
// each number resolves to.

#include <QDialog>
#include <array>

struct AppState;
class QLabel;
class QPushButton;
class QRadioButton;

class frmRS232 : public QDialog {
    Q_OBJECT
  public:
    explicit frmRS232(AppState& state, QWidget* parent = nullptr);

    std::array<QRadioButton*, 16> optPort{};
    std::array<QLabel*, 16> lblDevice{};
    QPushButton* sscmdOK = nullptr;
    QPushButton* SScmdExit = nullptr;

    void sscmdOK_Click();
    void SScmdExit_Click();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void Form_Activate();
    AppState& s_;
};
