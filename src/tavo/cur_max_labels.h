#pragma once
// The "Cur" maximum column of the Tavo panel: per channel of the profile just shown, its maximum
// and the time of it. Each channel takes the line the one acceleration rule gives it by the
// profile's own model: temperature channels their own place, the X-v and Z-v channels of the
// K42HXZ and K44HXZ places 8 and 9. A fixture run is shown by the fixture's model, a board
// (loaded, or predicted by step 4) by the board's.

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

struct AppState;

namespace tavo {

struct CurMaxInputs {
    int model = 0;                                  // checker model of the profile's channels
    int channelCount = 0;                           // channels of the profile
    QString channelMask;                            // "1" per channel in use
    std::function<bool(int position)> curveShown;   // main row of CurveShow at position + 1
    std::function<bool(int position)> legendGreyed; // picLine(position) has the button face
    std::function<bool(int channel)> measured;      // the channel holds a sample; unset: all do
    std::array<int16_t, 8> maxTemp{};               // ChannelMaxTemp(1..8): tenths, or 1/3000 g
    std::array<float, 8> maxTime{};                 // ChannelMaxTime(1..8): seconds
};

// Fills the positions the channels reach: "##0.0" degrees or "##0.00" g, and "####0.0" s; blank
// for a channel not shown or without a sample, and for the positions no channel reaches.
void CurMaxLabelTexts(const CurMaxInputs& in, std::array<QString, 10>& maxTemp,
                      std::array<QString, 10>& maxSec);

// The "Cur" column of the profile in slot 1 from ChannelMaxTemp / ChannelMaxTime, by that
// profile's own model and channels (DataModel, DataChannelCount, DataChannelMask), into the
// panel's texts (TavoLabels); the panel is told its texts changed.
void ShowCurMaxLabels(AppState& s);

// Step 4's prediction is a board in the board model's channel plan (the fixture's vibration
// carried onto the board's X-v and Z-v): the profile in use becomes one of the PCB model before
// it is shown.
void TakeBoardLayout(AppState& s);

} // namespace tavo
