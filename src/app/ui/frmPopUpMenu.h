#pragma once
// The small pop-up window the graph's right-button menu opens beside the graph window. Its one
// button maximises the graph window; closing it lets the next right-button click open the menu
// again.

#include <QWidget>

struct AppState;
class QPushButton;

class frmPopUpMenu : public QWidget {
    Q_OBJECT
  public:
    frmPopUpMenu(AppState& state, QWidget* graphWindow);

    QPushButton* Command1 = nullptr;

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    void Command1_Click();

    AppState& s_;
    QWidget* graph_;
};
