#pragma once
// What the factory window's non-modal windows share: one window of a kind at a time, and a
// Close while a window is waiting on the checker.

#include "platform/ui/window_rules.h"

#include <QWidget>

struct AppState;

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
