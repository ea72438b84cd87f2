/*
 * Applies the PWI panel's state to its frame: set stores the state and, when a frame is present,
 * sizes, shows and raises it; toggle advances the state and captions the button.
 */
#include "tavo/ui/pwi_panel_visibility.h"

#include <QPushButton>
#include <QWidget>

namespace tavo {

void PwiPanelVisibility::set(PwiPanelState s) {
    state_ = s;
    if (!frame_)
        return;
    frame_->resize(frame_->width(), PwiPanelHeight(s) / 15);
    frame_->setVisible(s != PwiPanelState::Hidden);
    if (s != PwiPanelState::Hidden)
        frame_->raise();
}

void PwiPanelVisibility::toggle(QPushButton* caption) {
    set(TogglePwiPanel(state_));
    if (caption)
        caption->setText(ViewPwiCaption(state_));
}

} // namespace tavo
