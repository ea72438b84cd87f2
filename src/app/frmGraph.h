#pragma once
// The graph window: the application's main window, open for the whole run.

#include <QMainWindow>
#include <QTimer>

struct AppState;

class frmGraph : public QMainWindow {
    Q_OBJECT
  public:
    explicit frmGraph(AppState& state, QWidget* parent = nullptr);

    static QString caption();

    QTimer Timer2; // one-shot redraw request, 100 ms

  protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    void FormLoad();
    void FormActivate();
    void Timer2Timer();

    AppState& s_;
};
