#pragma once
// The load step and lifetime of the factory-information window's value fields (`FactoryFields`,
// kept in the device state).

#include "model/device_state.h"

#include <QString>

struct AppState;

// The window's load step: fills every field from the settings record (and sets a line speed of
// 0 to 100 in the record).
void FactoryFieldsLoad(AppState& s);

// The fields for writing or reading; runs the load step first when the window does not exist.
FactoryFields& FactoryWindowFields(AppState& s);

// Closing the window discards its fields; the next access loads them again.
void FactoryWindowClosed(AppState& s);

// Tells a factory window on screen that its fields were written.
void FactoryFieldsWritten(AppState& s);

// The settings changed under a factory window that exists (a profile loaded, a model chosen):
// its fields run the load step again and show the settings as they now stand. Nothing is made
// when no factory window exists.
void FactoryFieldsFollowSettings(AppState& s);

// Box index of channel c (1-based) for a device of n channels: the vibration models (0 and 1)
// put their last two channels on "X-v" and "Z-v"; -1 for a channel no box shows.
int ChannelBoxIndex(int model, int channelCount, int c);

// Clears the ten channel boxes, then ticks the box of each channel c = 1..channelCount that
// character c of `mask` marks "1".
void ShowChannelBoxes(FactoryFields& f, const QString& mask, int model, int channelCount);
