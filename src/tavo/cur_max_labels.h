#pragma once
// The "Cur" maximum column of the Tavo panel: per channel of the Tavo model, its maximum and
// the time of it. Temperature channels take positions 0.., the two vibration channels of the
// K42HXZ and K44HXZ models positions 8 and 9, whatever the channel count.

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

struct AppState;

namespace tavo {

// Temperature channels of a Tavo model with n channels: the vibration models (0, 1) carry X-v
// and Z-v as their last two channels.
int TavoTempChannelCount(int tavoModel, int tavoChannelCount);

// Label position of channel index k (0-based) of n channels of which t are temperatures.
int CurMaxPosition(int k, int n, int t);

struct CurMaxInputs {
    int channelCount = 0;                           // n, channels of the Tavo model
    int tempChannelCount = 0;                       // t
    QString channelMask;                            // "1" per channel in use
    std::function<bool(int position)> curveShown;   // main row of CurveShow at position + 1
    std::function<bool(int position)> legendGreyed; // picLine(position) has the button face
    std::array<int16_t, 8> maxTemp{};               // ChannelMaxTemp(1..8): tenths, or 1/3000 g
    std::array<float, 8> maxTime{};                 // ChannelMaxTime(1..8): seconds
};

// Fills the positions the channels reach: "##0.0" degrees or "##0.00" g, and "####0.0" s; blank
// for a channel not shown. Positions no channel reaches keep their texts.
void CurMaxLabelTexts(const CurMaxInputs& in, std::array<QString, 10>& maxTemp,
                      std::array<QString, 10>& maxSec);

// The "Cur" column from ChannelMaxTemp / ChannelMaxTime by the Tavo model and the current
// DataChannelMask, into the panel's texts (TavoLabels); the panel is told its texts changed.
void ShowCurMaxLabels(AppState& s);

} // namespace tavo
