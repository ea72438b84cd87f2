#pragma once
// What the factory window's non-modal windows share: one window of a kind at a time, and a
// Close while a window is waiting on the checker.

#include <QWidget>

struct AppState;

// The visible window of type W that `owner` holds, brought forward, or a new one shown.
template <class W> W* ShowOwnedWindow(AppState& s, QWidget* owner) {
    W* w = nullptr;
    if (owner)
        for (W* c : owner->template findChildren<W*>(Qt::FindDirectChildrenOnly))
            if (c->isVisible())
                w = c;
    if (!w)
        w = new W(s, owner);
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

// A window's close: while its operation waits on the checker (`busy`), the stop request is made
// and the port closed, `closed` is set, and the window stays alive, hidden, until the operation
// has unwound; otherwise the window is deleted once closed.
void CloseDuringOperation(AppState& s, QWidget& window, bool busy, bool& closed);
