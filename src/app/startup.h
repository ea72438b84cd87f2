#pragma once
// The start window's work between its wait and the showing of the graph window.

struct AppState;

// Fills the sample tables, makes the first settings read, and prepares slot 1: its header from
// the settings, every sample "no sample", only slot 1 shown. Never fails: a failing step applies
// the failure defaults and the next step runs.
void PrepareStartupState(AppState& s);

// Copies the settings' sampling, mask, line and zone fields into the header of slot 1, channel 1,
// for zones 1..ZoneCountMinus1 + 1 (never past the 24 the settings hold). False when the zone
// count reached past 24; the zones that exist are copied all the same.
bool CopySettingsZonesToSlot1(AppState& s);
