#pragma once
// The PWI panel (ssframePWI) lies over the Tavo panel at its top-left corner. It is in one of
// three states: hidden; shown by the "View PWI" toggle, short enough to leave the Tavo panel's
// bottom row ("Off PWI", "PWI Options") free; or shown by the "Tavo PWI" view at the Tavo
// panel's full height. Step 3 of the Tavo workflow records a live run only in the last state.

#include <QString>

class QPushButton;
class QWidget;

namespace tavo {

enum class PwiPanelState { Hidden, ShownByToggle, ShownByView };

// Heights in twips: the Tavo panel's full height, and the toggle's.
constexpr int kPwiPanelViewHeight = 4215;
constexpr int kPwiPanelToggleHeight = 3375;
constexpr int kPwiPanelWidth = 8655;

int PwiPanelHeight(PwiPanelState s);
// Caption of the toggle button in a state: "Off PWI" while the toggle shows the panel.
QString ViewPwiCaption(PwiPanelState s);
// The toggle: either shown state hides the panel, the hidden one shows it short.
PwiPanelState TogglePwiPanel(PwiPanelState s);
// Step 3 records a live current-Tavo run only while the Tavo PWI view shows the panel, and loads
// a file in the two other states.
bool Step3RunsLive(PwiPanelState s);
// Whether a button of the Tavo panel (left and top in twips) lies under the panel.
bool CoveredByPwiPanel(PwiPanelState s, int leftTwips, int topTwips);

// The panel's state held with the frame it is applied to. The graph window owns one; the Tavo
// panel and the Simulation view both toggle it.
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
