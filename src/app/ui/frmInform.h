#pragma once
// The product-information dialog: customer, job, batch, machine, solder type, additional text,
// conveyor, oven-zone table and the start-measuring temperatures. "OK" spreads the entries over
// the factory window's read-outs, the settings record and options.cfg, the slot-1 header, the
// graph window's zone boxes and the data file loaded when it opened (and no other: a file opened
// in the graph window meanwhile is not written). When that file holds another run by then
// (another run saved under its name since the run shown was opened or saved), "OK" says so, what
// to do that keeps both runs, and stores none of the run's entries: they describe a run the file
// no longer holds.

#include "app/product_inform.h"

#include <QWidget>
#include <array>

struct AppState;
struct FactoryFields;
class frmGraph;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmInform : public QWidget {
    Q_OBJECT
  public:
    frmInform(AppState& state, frmGraph& graph);

    QLineEdit* txtCustomer = nullptr;
    QLineEdit* txtJobNo = nullptr;
    QLineEdit* txtBatchNo = nullptr;
    QLineEdit* txtSolderType = nullptr;
    QLineEdit* txtMachineNo = nullptr;
    QLineEdit* txtLineSpeed = nullptr;
    QLineEdit* txtLineLength = nullptr;
    QComboBox* cboZoneNo = nullptr;
    QLineEdit* txtZoneLength = nullptr;
    QPlainTextEdit* txtAddInform = nullptr;
    QLineEdit* txtStartMeasAirTemp = nullptr;
    QLineEdit* txtStartMeasIntTemp = nullptr;
    QComboBox* cboFanKind = nullptr;
    std::array<QLabel*, 24> lblZone{};
    std::array<QLineEdit*, 24> txtTopFan{};
    std::array<QLineEdit*, 24> txtUpper{};
    std::array<QLineEdit*, 24> txtLower{};
    std::array<QLineEdit*, 24> txtBottomFan{};
    std::array<QLineEdit*, 24> txtLength{};
    QPushButton* cmdZoneNoAuto = nullptr;
    QPushButton* cmdZoneLengthAuto = nullptr;
    QPushButton* Command1 = nullptr;   // "Top -> Bottom"
    QPushButton* sscmdEnter = nullptr; // "OK"
    QPushButton* sscmdExit = nullptr;  // "Close"
    // The data file "OK" writes: the one loaded when the window opened.
    QLabel* lblDataFile = nullptr;

    // The handlers, callable as the buttons call them.
    void cmdZoneNoAuto_Click();
    void cmdZoneLengthAuto_Click();
    void Command1_Click();
    // True when everything was stored and the window closed (false also when the file it was
    // opened for holds another run now: the window closes, the run's entries not stored).
    bool sscmdEnter_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void Form_Load();
    int zoneCount() const;
    void fillColumn(int z);
    void showColumn(int z, bool shown);
    void cboZoneNo_Changed();
    // The factory window's fields while that window exists (shown or not), else null.
    FactoryFields* factory() const;
    inform::ProductEntries typedEntries() const;
    // Shows the refusal and puts the caret into the box it names.
    void refuse(const inform::ProductRefusal& r);
    void alarm(const QString& text);

    AppState& s_;
    frmGraph& graph_;
    bool loading_ = false;
    // The run slot 1 held at the opening, and its file (none: empty). Its entries describe that
    // run: a file that holds another run when "OK" is pressed takes none of them.
    inform::OpenedRun opened_;
};
