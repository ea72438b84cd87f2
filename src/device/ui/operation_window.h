#pragma once
// What the factory window's non-modal windows share: one window of a kind at a time, and a
// Close while a window is waiting on the checker.

#include "device/serial_link.h"
#include "platform/ui/window_rules.h"

#include <QWidget>

struct AppState;
class QProgressBar;

// The visible window of type W that `owner` holds, brought forward, or a new one shown. `owner`
// keeps the window alive; it stays on screen with `opener`, the window whose command opened it
// (the owner itself when none is given).
template <class W> W* ShowOwnedWindow(AppState& s, QWidget* owner, QWidget* opener = nullptr) {
    W* w = nullptr;
    if (owner)
        for (W* c : owner->template findChildren<W*>(Qt::FindDirectChildrenOnly))
            if (c->isVisible())
                w = c;
    if (!w)
        w = new W(s, owner);
    if (QWidget* by = opener ? opener : owner)
        ShowWithOpener(*w, *by);
    else
        w->show();
    return w;
}

// A window's close: while its operation waits on the checker (`busy`), the stop request is made
// and the port closed, `closed` is set, and the window stays alive, hidden, until the operation
// has unwound; otherwise the window is deleted once closed.
void CloseDuringOperation(AppState& s, QWidget& window, bool busy, bool& closed);

// For the life of a scope, while a command of the operation waits for a usable reply, `bar`
// says for how long ("Waiting for the checker: n s") over its progress; once the reply has come,
// the bar shows its progress alone again. `beforeShown` runs before each time it is said (a
// window that holds back its progress shows it first).
class WaitShownOnBar {
  public:
    WaitShownOnBar(AppState& s, QProgressBar& bar, std::function<void()> beforeShown = {});
    ~WaitShownOnBar();
    WaitShownOnBar(const WaitShownOnBar&) = delete;
    WaitShownOnBar& operator=(const WaitShownOnBar&) = delete;

  private:
    QProgressBar& bar_;
    WaitingShown shown_;
};
