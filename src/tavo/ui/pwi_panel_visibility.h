#pragma once
// Whether and how high the PWI panel (ssframePWI, the analysis' PwiPanel) is shown: its state
// (see panel_rules.h) held with the frame it is applied to. The graph window owns one; the Tavo
// panel and the Simulation view both toggle it, and step 3 of the workflow reads it.

#include "tavo/panel_rules.h"

class QPushButton;
class QWidget;

namespace tavo {

class PwiPanelVisibility {
  public:
    explicit PwiPanelVisibility(QWidget* frame = nullptr) : frame_(frame) {}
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
