#include "device/ui/operation_window.h"

#include "device/checker_commands.h"
#include "device/serial_link.h"
#include "model/app_state.h"

#include <QProgressBar>

void CloseDuringOperation(AppState& s, QWidget& window, bool busy, bool& closed) {
    if (busy) {
        // The stop request first, so that the waiting transaction ends as a stop, not as a port
        // failure.
        closed = true;
        DeviceLink(s).requestStop();
        DeviceLink(s).close();
    }
    window.setAttribute(Qt::WA_DeleteOnClose, !busy);
}

namespace {
void showWaiting(QProgressBar& bar, long long waitedMs) {
    if (waitedMs <= 0) {
        bar.setTextVisible(false);
        return;
    }
    // A bar that has shown no progress yet shows no text either: it starts empty.
    if (bar.value() < bar.minimum())
        bar.setValue(bar.minimum());
    bar.setFormat(checker::WaitingStatus(waitedMs));
    bar.setAlignment(Qt::AlignCenter);
    bar.setTextVisible(true);
}
} // namespace

WaitShownOnBar::WaitShownOnBar(AppState& s, QProgressBar& bar, std::function<void()> beforeShown)
    : bar_(bar), shown_(DeviceLink(s), [&bar, before = std::move(beforeShown)](long long ms) {
          if (ms > 0 && before)
              before();
          showWaiting(bar, ms);
      }) {}

WaitShownOnBar::~WaitShownOnBar() {
    bar_.setTextVisible(false);
}
