#pragma once
// The start window: a borderless splash that refuses nothing itself (the single-copy check runs
// before it is made), waits about two seconds, prepares the state and opens the graph window.

#include <QTimer>
#include <QWidget>
#include <functional>

struct AppState;
class QEventLoop;
class QLabel;

class frmTitle1 : public QWidget {
    Q_OBJECT
  public:
    // openGraphWindow shows the graph window; it runs once the start-up steps are done.
    frmTitle1(AppState& state, std::function<void()> openGraphWindow, QWidget* parent = nullptr);

    QTimer Timer1; // 2000 ms from the window's creation
    bool startupDone() const { return done_; }

    // Ends the start-up where it stands (a shut-down signal during the wait): the settings are
    // not read, the graph window is not opened, and the window closes and emits abandoned().
    // Once the graph window is open it does nothing.
    void abandon();

  signals:
    void abandoned();

  protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

  private:
    void Form_Activate();
    void finishAbandoned();
    void Timer1_Timer();

    AppState& s_;
    std::function<void()> openGraph_;
    QEventLoop* wait_ = nullptr;
    bool started_ = false;
    bool done_ = false;
    bool abandoned_ = false;
};
