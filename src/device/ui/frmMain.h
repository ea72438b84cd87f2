#pragma once
// The factory-information window: the product information, the checker settings and the oven
// zone table as the factory fields hold them (device/factory_fields.h), and the menus and
// toolbar that lead to product information, checker programming, calibration and the port
// choice. Not modal. Closing it discards its fields.

#include <QMainWindow>
#include <QTimer>
#include <array>

struct AppState;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QToolBar;

class frmMain : public QMainWindow {
    Q_OBJECT
  public:
    frmMain(AppState& state, QWidget* parent);
    ~frmMain() override;

    // Menus.
    QAction* mnuOptionsInform = nullptr;  // "Product Informations"
    QAction* mnuExit = nullptr;           // "Exit"
    QAction* mnuOptionsChecker = nullptr; // "Program Checker"
    QAction* mnuOptionsCalib = nullptr;   // "Calibration Setting", never enabled
    QAction* mnuConfigRS232 = nullptr;    // "Serial Port"
    QToolBar* Toolbar1 = nullptr;
    QTimer Timer1; // never started

    // Value fields.
    QLabel* lblCustomer = nullptr;
    QLabel* lblJobNo = nullptr;
    QLabel* lblBatchNo = nullptr;
    QLabel* lblSolderType = nullptr;
    QLabel* lblMachineNo = nullptr;
    QLabel* lblLineSpeed = nullptr;
    QLabel* lblLineLength = nullptr;
    QPlainTextEdit* txtAddInform = nullptr;
    QLabel* lblSampleTime = nullptr;
    QLabel* lblTotalSamples = nullptr;
    std::array<QCheckBox*, 10> sschkChannel{};
    std::array<QLabel*, 24> lblSensor{};
    std::array<QLabel*, 24> lblUpper{};
    std::array<QLabel*, 24> lblLower{};
    std::array<QLabel*, 24> lblLength{};

    // Runs the command of a toolbar key; keys compare exactly, and an unknown key does nothing.
    void Toolbar1_ButtonClick(const QString& key);
    void mnuOptionsInform_Click();
    void mnuOptionsChecker_Click();
    void mnuOptionsCalib_Click();
    void mnuConfigRS232_Click();
    void CloseFactoryWindow();

    // Shows the fields as they now stand.
    void ShowFields();

  protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    void buildMenus();
    void buildToolbar();
    void buildFields();
    void refuseKey(const QString& what);
    QWidget* owner() const; // the window the dialogs opened here belong to

    AppState& s_;
    bool closed_ = false;
};

// The graph window's "Factory": shows the factory window not modal, or brings the open one
// forward as it stands.
frmMain* ShowFactoryWindow(AppState& s, QWidget* owner);
