#pragma once
// The checker's wire protocol: command frames, checksums, reply judgement, the command texts
// and reply fields, and the line settings. Pure functions; the port work is in serial_link.h.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace proto {

constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char ACK = 0x06;
constexpr char NAK = 0x15;

constexpr int MaxSendsPerCycle = 6;
constexpr int ReplyTimeoutMs = 2000;
// The longest reply, the framed poll reply of an eight-channel live run; anything longer is
// line noise and is dropped.
constexpr int MaxReplyLength = 45;

// Sum of the character codes of a text and its two checksum characters: the last two upper-case
// hexadecimal digits of the sum, or one digit and a blank when the sum is below 16.
struct Checksum {
    int16_t sum = 0;
    QByteArray text; // two characters
};
Checksum ChecksumOf(const char* begin, const char* end);
inline Checksum ChecksumOf(const QByteArray& text) {
    return ChecksumOf(text.constData(), text.constData() + text.size());
}

// STX + text + checksum + ETX.
QByteArray FrameCommand(const QByteArray& text);

// How a received reply is judged once its wait is over.
enum class ReplyKind {
    Data,   // a frame with a matching checksum; payload holds its text
    AckNak, // led by ACK or NAK and not a frame: returned to the caller as it is
    Invalid // empty, too short, not STX-led, or a checksum that does not match
};
struct Judgement {
    ReplyKind kind = ReplyKind::Invalid;
    QByteArray payload;
    Checksum checksum; // of the frame's text when it was STX-led and long enough
};
Judgement JudgeReply(const QByteArray& reply);

// Command texts.
QByteArray BlockRequest(int seriesDigit, int block); // "R" + digit + block "000"
QByteArray PollRequest(int index);                   // "Q" + index "0000"

// Numeric field k (1-based) of a reply payload with four-digit fields at 4k - 2 .. 4k + 1.
int ReplyField(const QByteArray& payload, int k);
// Decimal number in characters from..from + count - 1 (1-based) of a payload. A field of blanks
// only holds no number and reads as 0 (the checker's end of a series); so does a field the
// payload does not reach whole, or one that is not the checker's (see ReplyNumberChecked).
int ReplyNumber(const QByteArray& payload, int from, int count);
// The same, empty when the field is not the checker's writing: anything but decimal digits or
// blanks only (a sign, an exponent, a point or a blank beside digits), or a field the payload
// does not reach whole (a reply cut short). Either is line damage and makes the reply bad.
std::optional<int> ReplyNumberChecked(const QByteArray& payload, int from, int count);
// True when the four-digit fields 1..fields of a payload (positions as ReplyField) are all there
// and all read.
bool ReplyFieldsReadable(const QByteArray& payload, int fields);

// Samples the checker holds per channel for a record-length code (8008, 6144, ... 512); empty
// for a code outside the table.
std::optional<int> DeviceSampleCount(int code);

// A settings string such as "115200,n,8,2".
struct LineSettings {
    int baud = 115200;
    char parity = 'n'; // n, e, o, m, s
    int dataBits = 8;
    int stopBits = 1;
    bool operator==(const LineSettings&) const = default;
};
std::optional<LineSettings> ParseLineSettings(const QString& text);

inline const QString PortSettingsFast = QStringLiteral("115200,n,8,2");
inline const QString PortSettingsRf = QStringLiteral("19200,n,8,2");
inline const QString PortSettingsLive = QStringLiteral("19200,n,8,1");

} // namespace proto
