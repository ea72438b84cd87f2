#pragma once
// The four checker models in one table: each model's name, the tag its data-file names carry,
// its channels and its channel mask, and whether its last two channels measure conveyor
// vibration (X-v, Z-v). Everything that needs a model's mask, channel counts, name, file tag or
// vibration lines asks here.

#include <QString>
#include <cstdint>

enum DeviceModel : int16_t { ModelK42HXZ = 0, ModelK44HXZ = 1, ModelK48HX = 2, ModelK42 = 3 };

struct DeviceModelInfo {
    const char* name;     // "QLN-K42HXZ"
    const char* tag;      // "K42HXZ", as data-file names and the model buttons carry it
    const char* mask;     // channel mask of the checker's channels
    int channelCount;     // channels of the checker
    int tempChannelCount; // of which temperature channels
    bool hasAcceleration; // the last two channels are X-v and Z-v
    bool fixture;         // also made as a Tavo fixture logger
};

constexpr int DeviceModelCount = 4;

// Table entry of a model code; an unknown code gives the first model.
const DeviceModelInfo& DeviceModelTable(int model);
bool IsKnownDeviceModel(int model);
// The code itself when the table knows it, else the first model: what a stored code that names
// no model is taken as.
int KnownDeviceModel(int model);
// The models a Tavo fixture logger comes as (K42HXZ, K44HXZ, K48HX); the K42 is a board logger.
bool IsTavoModel(int model);
// The code itself when it names a fixture logger, else the first model.
int KnownTavoModel(int model);
// Channels of the Tavo fixture logger of a model code (8, 6, 8); a code that names no fixture
// logger counts as the first model.
int TavoChannelCountOf(int model);

// "QLN-K42HXZ"; empty for an unknown code.
QString DeviceModelName(int model);
// The model's channel mask ("11111111", "11111100"): the first model's for an unknown code.
QString DeviceModelMask(int model);

// Kind tags of data-file names: the model's tag between "_" and the profile kind.
enum class FileKind {
    RefPcb, // "_K42HXZ_PCB_Ref_": a reference board run
    Pcb,    // "_K42HXZ_PCB_": a current or predicted board (a reference one carries it too)
    Tavo,   // "_K42HXZ_Tavo_": a fixture run
};
// Empty for an unknown code, and for a Tavo file of a model that is no fixture logger.
QString DeviceKindTag(int model, FileKind kind);

// ---- vibration channels ---------------------------------------------------------------------
// A model with vibration carries X-v and Z-v as the last two of its channels. Where a profile is
// counted by the model the program chose (TavoChannelCount, PcbChannelCount) rather than by the
// table, the pair is the last two of that count.

// Lines 1..10 of the legends and read-outs: a channel's own number, X-v on line 9 and Z-v on
// line 10 whatever the model.
constexpr int XvLine = 9;
constexpr int ZvLine = 10;
constexpr bool IsVibrationLine(int line) {
    return line == XvLine || line == ZvLine;
}

// The model (a known one) has the vibration pair.
bool HasVibration(int model);
// Temperature channels among `channelCount` channels of the model: all but the vibration pair.
int TempChannelsOf(int model, int channelCount);
// Channel c (1-based) is X-v or Z-v among `channelCount` channels of the model.
bool IsVibrationChannel(int model, int channelCount, int c);
// Line 1..10 of channel c among `channelCount` channels of the model: X-v on line 9, Z-v on 10,
// every other channel on its own number; 0 for a line outside the ten.
int VibrationLineOf(int model, int channelCount, int c);

// The same by the table's own channels: a channel is X-v or Z-v only when the data's own model
// has acceleration channels and the channel is one of its last two. A board read without its
// acceleration channels, or a model with eight thermocouples, has none.
bool IsAccelerationChannel(int model, int channel);
// Legend line 1..10 of a channel: X-v and Z-v on lines 9 and 10, every other channel on its own.
int LegendLineOf(int model, int channel);

// ---- the channels of a profile -------------------------------------------------------------

// The channels of a profile as the program reads, draws and judges it.
struct ProfileChannels {
    int channelCount = 0;     // records read, channels drawn
    int tempChannelCount = 0; // of which temperature channels
    QString mask;             // "1"/"0" per channel
    int model = 0;            // the checker model the channels are of
    bool operator==(const ProfileChannels&) const = default;
};

// A profile of all of the model's channels: `channelCount` of them (the count the model choice
// set), the vibration pair at their end on a model with vibration, and the model's own mask.
ProfileChannels ModelChannels(int model, int channelCount);

// A board profile read without its vibration pair: `temperatureChannels` channels, all of them
// temperatures, and the model's mask with the pair switched off ("11111100" for the K42HXZ,
// "11110000" for the K44HXZ). A model without vibration is read whole: its own plan.
ProfileChannels BoardChannelsWithoutVibration(int model, int temperatureChannels);
