#pragma once
// Remote Start ("B") and Remote Stop ("E") of the checker from the graph window.

struct AppState;

enum class RemoteResult {
    Done,          // the checker acknowledged
    PortBusy,      // another operation holds the port: nothing was done
    PortOpenError, // the port would not open (reported); the caller resets the mouse pointer
    Failed,        // the checker did not acknowledge within the allowed cycles (reported)
    Stopped,       // a stop request ended the wait
    PortError      // the port failed during the transaction (reported)
};

// The handlers of the graph window's "Remote Start " and "Remote Stop" buttons.
RemoteResult RemoteStart(AppState& s);
RemoteResult RemoteStop(AppState& s);
