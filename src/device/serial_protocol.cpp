/*
 * Builds and checks the checker's serial frames: a command text is sent as STX, the text, two
 * checksum characters and ETX, and a reply is judged by recomputing that checksum over its text.
 * The request builders make the texts that get framed. The field readers then take fixed-width
 * decimal fields out of a judged payload, and the checked reader treats anything but digits, or
 * blanks only, as damage. Line-settings parsing and the sample-count table are separate lookups.
 */
#include "device/serial_protocol.h"

#include "platform/numeric.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace proto {

// Adds the unsigned character codes; for "Q0001" that is 81 + 3×48 + 49 = 274, whose low byte 18
// (0x12) gives the text "12".
Checksum ChecksumOf(const char* begin, const char* end) {
    static constexpr char hex[] = "0123456789ABCDEF";
    int sum = 0;
    for (const char* p = begin; p != end; ++p)
        sum += static_cast<unsigned char>(*p);
    Checksum c;
    c.sum = static_cast<int16_t>(sum);
    const int low = sum & 0xFF;
    // A sum below 16 gives one digit and a blank, so sum 10 gives "A " and an empty range gives "0
    // ".
    if (sum < 16)
        c.text = QByteArray(1, hex[low]) + ' ';
    else
        c.text = QByteArray(1, hex[low >> 4]) + QByteArray(1, hex[low & 0xF]);
    return c;
}

QByteArray FrameCommand(const QByteArray& text) {
    QByteArray frame;
    // Four extra bytes: STX, the two checksum characters and ETX.
    frame.reserve(text.size() + 4);
    frame += STX;
    frame += text;
    frame += ChecksumOf(text).text;
    frame += ETX;
    return frame;
}

Judgement JudgeReply(const QByteArray& reply) {
    Judgement j;
    const qsizetype length = reply.size();
    if (length == 0)
        return j;
    // Five bytes is the least a frame can be: STX, one text character, two checksum characters and
    // a closing byte; the checksum covers everything between STX and the last three bytes.
    if (length >= 5 && reply[0] == STX) {
        const char* text = reply.constData() + 1;
        j.checksum = ChecksumOf(text, reply.constData() + length - 3);
        // On a mismatch the kind stays Invalid, but the computed checksum is still returned.
        if (reply.mid(length - 3, 2) == j.checksum.text) {
            j.kind = ReplyKind::Data;
            // The payload drops STX and the last three bytes, so an 8-byte frame yields its
            // characters 1 to 4.
            j.payload = reply.mid(1, length - 4);
        }
        return j;
    }
    if (reply[0] == ACK || reply[0] == NAK)
        j.kind = ReplyKind::AckNak;
    return j;
}

QByteArray BlockRequest(int seriesDigit, int block) {
    return "R" + QByteArray::number(seriesDigit) +
           num::format(block, QStringLiteral("000")).toLatin1();
}

QByteArray PollRequest(int index) {
    return "Q" + num::format(index, QStringLiteral("0000")).toLatin1();
}

std::optional<int> ReplyNumberChecked(const QByteArray& payload, int from, int count) {
    if (from < 1 || count < 1)
        return 0;
    // A reply cut short is line damage too: a field it does not reach, or reaches only in part
    // ("01" of "0100"), holds no number the checker wrote.
    const qsizetype end = qsizetype(from - 1) + count;
    if (end > payload.size())
        return std::nullopt;
    int v = 0, digits = 0, blanks = 0;
    for (qsizetype i = from - 1; i < end; ++i) {
        const char ch = payload[i];
        if (ch >= '0' && ch <= '9') {
            v = v * 10 + (ch - '0');
            ++digits;
        } else if (ch == ' ') {
            ++blanks;
        } else {
            return std::nullopt;
        }
    }
    // A field of blanks only reads 0 and "0100" reads 100, but "  12" mixes blanks with digits and
    // is refused.
    if (digits > 0 && blanks > 0)
        return std::nullopt;
    return v;
}

int ReplyNumber(const QByteArray& payload, int from, int count) {
    return ReplyNumberChecked(payload, from, count).value_or(0);
}

int ReplyField(const QByteArray& payload, int k) {
    // Field k starts at character 4k − 2, so field 1 is characters 2–5 and field 2 is characters
    // 6–9; character 1 comes before the fields.
    return ReplyNumber(payload, 4 * k - 2, 4);
}

bool ReplyFieldsReadable(const QByteArray& payload, int fields) {
    // Stops at the first field that is cut short or holds anything but digits or blanks only.
    for (int k = 1; k <= fields; ++k)
        if (!ReplyNumberChecked(payload, 4 * k - 2, 4))
            return false;
    return true;
}

std::optional<int> DeviceSampleCount(int code) {
    // Code 0 gives 8008 samples and code 5 gives 512.
    static constexpr std::array<int, 6> counts{8008, 6144, 4096, 2048, 1024, 512};
    if (code < 0 || code >= int(counts.size()))
        return std::nullopt;
    return counts[size_t(code)];
}

std::optional<LineSettings> ParseLineSettings(const QString& text) {
    const QStringList parts = text.split(u',');
    if (parts.size() != 4)
        return std::nullopt;
    LineSettings ls;
    bool ok1 = false, ok2 = false, ok3 = false;
    ls.baud = parts[0].trimmed().toInt(&ok1);
    const QString parity = parts[1].trimmed().toLower();
    ls.dataBits = parts[2].trimmed().toInt(&ok2);
    const QString stop = parts[3].trimmed();
    // "1.5" is stored as 3 and marked as parsed by hand, because toInt rejects it.
    ls.stopBits = stop == QStringLiteral("1.5") ? 3 : stop.toInt(&ok3);
    if (stop == QStringLiteral("1.5"))
        ok3 = true;
    // The parity must be a single letter from n, e, o, m or s once lowered, so "N" passes as 'n'.
    if (!ok1 || !ok2 || !ok3 || parity.size() != 1 || !QStringLiteral("neoms").contains(parity))
        return std::nullopt;
    if (ls.baud <= 0 || ls.dataBits < 5 || ls.dataBits > 8 || ls.stopBits < 1 || ls.stopBits > 3)
        return std::nullopt;
    ls.parity = parity[0].toLatin1();
    return ls;
}

} // namespace proto
