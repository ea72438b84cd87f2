#pragma once
// The PWI panel's state (see panel_rules.h) held with the frame it is applied to. The graph
// window owns one; the Tavo panel and the Simulation view both toggle it.

#include "tavo/panel_rules.h"

class QPushButton;
class QWidget;

namespace tavo {

class PwiPanel {
  public:
    explicit PwiPanel(QWidget* frame = nullptr) : frame_(frame) {}
    void setFrame(QWidget* frame) { frame_ = frame; }
    PwiPanelState state() const { return state_; }
    // Applies a state: height, visibility, and above the Tavo panel when shown.
    void set(PwiPanelState s);
    // The "View PWI" / "Off PWI" button's click: toggles and captions that button.
    void toggle(QPushButton* caption);

  private:
    QWidget* frame_ = nullptr;
    PwiPanelState state_ = PwiPanelState::Hidden;
};

} // namespace tavo
