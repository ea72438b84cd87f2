#pragma once
// Workflow flags of the Tavo/PCB comparison.

#include "platform/bytes.h"

struct TavoState {
    bool TavoMode = false;
    bool PcbRole = false;
    bool RefPcbRole = false;
    bool RefTavoRole = false;
    bool CurTavoRole = false;
    bool DisplayAllMode = false;
    bool TavoClearing = false;
    bool TavoPanelReady = false;
    OneBased<bool, 24> ZoneNgFlags;
    float RefPcbTimeBeforePt = 0;
    float CurTavoTimeBeforePt = 0;
};
