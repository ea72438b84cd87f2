#include "app/startup.h"

#include "model/app_state.h"
#include "model/settings_header.h"

bool CopySettingsZonesToSlot1(AppState& s) {
    settings::CopySettingsToHeader(s.Options, s.Store.at(SlotMain, 1), settings::StartupCopy);
    return s.Options.ZoneCountMinus1 + 1 <= 24;
}

void PrepareStartupState(AppState& s) {
    FillSampleTables(s);
    ReadSettingsFile(s); // applies the failure defaults itself

    // Until the graph window's own read validates it, only the upper bound of the port is held.
    if (s.Options.CommPortIdx > 15)
        s.Options.CommPortIdx = 15;

    if (!CopySettingsZonesToSlot1(s))
        ApplyFailureDefaults(s.Options);

    for (int ch = 1; ch <= 8; ++ch)
        s.Store.at(SlotMain, ch).fillSamples(SampleNone);
    s.ShownSlotMask = QStringLiteral("100000000");
}
