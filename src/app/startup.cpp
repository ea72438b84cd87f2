#include "app/startup.h"

#include "model/app_state.h"

bool CopySettingsZonesToSlot1(AppState& s) {
    ChannelRecord& h = s.Store.at(SlotMain, 1);
    const int zones = s.Options.ZoneCountMinus1 + 1;
    const int copied = std::min(zones, 24);
    for (int k = 1; k <= copied; ++k) {
        h.ZoneLowerTemp[k] = s.Options.ZoneLowerTemp[k];
        h.ZoneUpperTemp[k] = s.Options.ZoneUpperTemp[k];
        h.ZoneLength[k] = s.Options.ZoneLength[k];
    }
    return zones <= 24;
}

void PrepareStartupState(AppState& s) {
    FillSampleTables(s);
    ReadSettingsFile(s); // applies the failure defaults itself

    ChannelRecord& h = s.Store.at(SlotMain, 1);
    h.SampleTimeIdx = s.Options.SampleTimeIdx;
    h.SampleCountIdx = s.Options.SampleCountIdx;
    h.ChannelMask = s.Options.ChannelMask;

    // Until the graph window's own read validates it, only the upper bound of the port is held.
    if (s.Options.CommPortIdx > 15)
        s.Options.CommPortIdx = 15;

    h.LineSpeed = s.Options.LineSpeed;
    h.LineLength = s.Options.LineLength;
    if (!CopySettingsZonesToSlot1(s))
        ApplyFailureDefaults(s.Options);

    for (int ch = 1; ch <= 8; ++ch)
        s.Store.at(SlotMain, ch).fillSamples(SampleNone);
    s.ShownSlotMask = QStringLiteral("100000000");
}
