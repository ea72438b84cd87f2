/*
 * Maps each of the three PWI panel states to its height, toggle caption, toggle successor,
 * live-run rule and cover test, and applies a state to the panel's frame. PwiPanel::set records
 * the state before it touches the frame, so a panel without a frame still tracks its state.
 */
#include "tavo/pwi_panel.h"

#include <QPushButton>
#include <QWidget>

namespace tavo {

int PwiPanelHeight(PwiPanelState s) {
    return s == PwiPanelState::ShownByToggle ? kPwiPanelToggleHeight : kPwiPanelViewHeight;
}

QString ViewPwiCaption(PwiPanelState s) {
    return s == PwiPanelState::ShownByToggle ? QStringLiteral("Off PWI")
                                             : QStringLiteral("View PWI");
}

PwiPanelState TogglePwiPanel(PwiPanelState s) {
    return s == PwiPanelState::Hidden ? PwiPanelState::ShownByToggle : PwiPanelState::Hidden;
}

bool Step3RunsLive(PwiPanelState s) {
    return s == PwiPanelState::ShownByView;
}

bool CoveredByPwiPanel(PwiPanelState s, int leftTwips, int topTwips) {
    return s != PwiPanelState::Hidden && leftTwips < kPwiPanelWidth && topTwips < PwiPanelHeight(s);
}

void PwiPanel::set(PwiPanelState s) {
    state_ = s;
    if (!frame_)
        return;
    // Heights are held in twips and divided by 15 to get pixels: 3375 gives 225 and 4215 gives
    // 281. Only the height changes; the width is kept.
    frame_->resize(frame_->width(), PwiPanelHeight(s) / 15);
    frame_->setVisible(s != PwiPanelState::Hidden);
    if (s != PwiPanelState::Hidden)
        frame_->raise();
}

void PwiPanel::toggle(QPushButton* caption) {
    set(TogglePwiPanel(state_));
    // The caption follows the new state, so a panel shown by the toggle reads "Off PWI".
    if (caption)
        caption->setText(ViewPwiCaption(state_));
}

} // namespace tavo
