#pragma once
// Calibration offsets kept in the checker: which column of the calibration window shows which
// channel, the four-digit offset code on the wire, the arrows' steps and limits, and reading and
// writing the offsets over the serial link. No widgets here; frmCalib shows it.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

struct AppState;

namespace calib {

// Temperature channels carry offsets in degrees C, the two vibration channels in g.
enum class Kind { Temperature, Acceleration };

struct ChannelPlan {
    int channel = 0; // 1-based
    int column = 0;  // 0..7 "CH1".."CH8", 8 "X-v", 9 "Y-v"
    Kind kind = Kind::Temperature;
};
// The channels of a Tavo checker model in channel order. The vibration models (0 and 1) carry
// X-v and Y-v as their last two channels, shown in columns 8 and 9.
std::vector<ChannelPlan> ChannelPlans(int tavoModel, int channelCount);

// Offset code of a value: tenths of a degree, or 1/174 g, plus 1000 for a negative value,
// written "0000" (nearest, halves away from zero).
QByteArray EncodeOffset(double value, Kind kind);
// Value of a code: the inverse of the encoding.
double DecodeOffset(int code, Kind kind);
// "#0.0" for degrees, "0.00" for g.
QString FormatOffset(double value, Kind kind);

// The arrows step by 0.1 degree or 0.01 g and stop at +-19.9 degrees or +-0.19 g; the same
// range bounds a typed offset, so that every code keeps its four digits.
double OffsetLimit(Kind kind);
// The box text after one arrow click, or nothing when the limit is reached.
std::optional<QString> StepOffset(const QString& boxText, Kind kind, bool up);
// A typed offset read from its box; nothing when it lies outside the arrows' range.
std::optional<double> TypedOffset(const QString& boxText, Kind kind);

// What the window keeps of a sent offset: tenths of a degree, hundredths of a g (nearest, halves
// to even).
int16_t SentOffsetValue(double value, Kind kind);

// The codes of an "o" reply for each planned channel (field k at characters 4k - 2 .. 4k + 1).
std::vector<int> OffsetCodesFromReply(const QByteArray& payload,
                                      const std::vector<ChannelPlan>& plans);

// One channel's offset as "New Set" sends it: its code and the value it stands for.
struct OffsetToSend {
    int code = 0;
    double value = 0;
};
// What "Old ?" left of a channel for "New Set": the code read and the text its box showed.
struct ReadOffset {
    int code = 0;
    QString shown;
};
// The offset a channel sends at "New Set". A box that still shows what "Old ?" put there sends
// the code that was read, exactly: the box shows hundredths of a g where the checker counts
// 1/174 g (and tenths of a degree only up to what the box holds), so converting the shown text
// back would move an offset nobody touched. A box the user changed sends the code of its value;
// nothing when that value is refused (see TypedOffset).
std::optional<OffsetToSend> OffsetForNewSet(const std::optional<ReadOffset>& read,
                                            const QString& box, Kind kind);
// "O" followed by the given codes in channel order.
QByteArray SetOffsetsCommand(const std::vector<OffsetToSend>& offsets);

enum class Outcome {
    Done,
    PortOpenError, // the port would not open (reported)
    NoAnswer,      // the checker gave no usable reply within the bound (reported)
    Refused,       // the checker refused the command, or every send of it (reported)
    NotHeld,       // the checker acknowledged the offsets but, asked back, holds others
                   // (reported)
    Stopped,       // the user's Close: nothing reported
    PortError,     // the port failed (reported by the link)
    Busy           // another operation is talking to the checker: nothing was done
};

// "Old ?": asks the checker for its offsets. The port is closed at the end.
struct ReadResult {
    Outcome outcome = Outcome::Busy;
    std::vector<double> values; // per plan entry, when Done
    std::vector<int> codes;     // the codes they were read as
};
ReadResult ReadOffsets(AppState& s, bool rf, const std::vector<ChannelPlan>& plans);

// "New Set": sends the offsets until the checker acknowledges them, then asks them back ("o"):
// they are kept in `SentOffsets` only when the checker holds them (a stray ACK of line noise
// looks like its acknowledgement). The port is closed at the end.
Outcome WriteOffsets(AppState& s, bool rf, const std::vector<ChannelPlan>& plans,
                     const std::vector<OffsetToSend>& offsets);

} // namespace calib
