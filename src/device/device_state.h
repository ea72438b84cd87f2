#pragma once
// State of the serial link and the checker operations.

struct DeviceState {
    bool AbortRequest = false; // a user's Close or Cancel during a serial wait
    bool PortError = false;
};
