#include "device/ui/operation_window.h"

#include "device/serial_link.h"
#include "model/app_state.h"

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
