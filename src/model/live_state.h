#pragma once
// State of a live recording run.

#include <cstdint>

struct LiveState {
    bool LiveRunActive = false;
    bool LiveRunEnded = false;
    int16_t LiveSampleCount = 0;
    bool LiveStopRequest = false;
};
