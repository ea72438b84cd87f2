/*
 * Converts channel records to and from their fixed 17012-byte form, and reads, writes and rewrites
 * data files that hold such records end to end. One layout function drives both encoding and
 * decoding. Reads decode only whole records and report any trailing piece. Writes build the whole
 * content in memory and hand it to files::writeFileAtomically, guarded when the caller passes the
 * identity of the file a check read.
 */
#include "model/profile_store.h"

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/record_codec.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <array>

using namespace bytes;

namespace {

// Record layout: offset of every field from the start of a 17012-byte record.
enum Offset : size_t {
    // Each offset is the one before plus that field's size: 8008 two-byte samples end at 16016,
    // and the 36 zone floats take 144 bytes, from 16286 to 16430.
    OffSamples = 0,
    OffSampleTimeIdx = 16016,
    OffSampleCountIdx = 16018,
    OffChannelMask = 16020,
    OffMaxIntTempX10 = 16028,
    OffBatteryMilliVolt = 16030,
    OffCustomer = 16032,
    OffJobNo = 16052,
    OffBatchNo = 16072,
    OffMachineNo = 16092,
    OffLineSpeed = 16112,
    OffLineLength = 16114,
    OffAddInform = 16116,
    OffZoneLowerTemp = 16286,
    OffZoneUpperTemp = 16430,
    OffZoneLength = 16574,
    OffZoneCountMinus1 = 16646,
    OffUniformZoneLength = 16648,
    OffSolderType = 16650,
    OffReservedA = 16670,
    OffReservedB = 16680,
    OffReservedC = 16690,
    OffReservedD = 16764,
    OffReservedE = 16838,
    OffFanTop = 16890,
    OffFanBottom = 16938,
    OffReservedF = 16986,
    OffReservedG = 16988,
    OffReservedH = 16990,
    OffReservedI = 17010,
    OffEnd = 17012,
};
// Fails the build when the listed offsets no longer end at the record size the reads and writes
// divide by.
static_assert(OffEnd == ChannelRecord::RecordSize);

} // namespace

namespace {
// The one field list for both directions: called with a Writer it stores each field at its offset,
// and with a Reader it takes each field back, so a change here changes encoding and decoding
// together.
template <class C, class Record> void layout(C& c, Record& r) {
    c.i16s(OffSamples, r.Samples);
    c.i16(OffSampleTimeIdx, r.SampleTimeIdx);
    c.i16(OffSampleCountIdx, r.SampleCountIdx);
    c.text(OffChannelMask, r.ChannelMask);
    c.i16(OffMaxIntTempX10, r.MaxIntTempX10);
    c.i16(OffBatteryMilliVolt, r.BatteryMilliVolt);
    c.text(OffCustomer, r.Customer);
    c.text(OffJobNo, r.JobNo);
    c.text(OffBatchNo, r.BatchNo);
    c.text(OffMachineNo, r.MachineNo);
    c.i16(OffLineSpeed, r.LineSpeed);
    c.i16(OffLineLength, r.LineLength);
    c.text(OffAddInform, r.AddInform);
    c.f32s(OffZoneLowerTemp, r.ZoneLowerTemp);
    c.f32s(OffZoneUpperTemp, r.ZoneUpperTemp);
    c.i16s(OffZoneLength, r.ZoneLength);
    c.i16(OffZoneCountMinus1, r.ZoneCountMinus1);
    c.i16(OffUniformZoneLength, r.UniformZoneLength);
    c.text(OffSolderType, r.SolderType);
    c.i16s(OffReservedA, r.ReservedA);
    c.i16s(OffReservedB, r.ReservedB);
    c.i16s(OffReservedC, r.ReservedC);
    c.i16s(OffReservedD, r.ReservedD);
    c.i16s(OffReservedE, r.ReservedE);
    c.i16s(OffFanTop, r.FanTop);
    c.i16s(OffFanBottom, r.FanBottom);
    c.i16(OffReservedF, r.ReservedF);
    c.i16(OffReservedG, r.ReservedG);
    c.i32s(OffReservedH, r.ReservedH);
    c.i16(OffReservedI, r.ReservedI);
}
} // namespace

void encodeChannel(const ChannelRecord& r, std::span<uint8_t> b) {
    // Throws rather than writing past a span shorter than one record.
    if (b.size() < size_t(ChannelRecord::RecordSize))
        throw std::length_error("channel record buffer too short");
    Writer w(b);
    layout(w, r);
}

void decodeChannel(std::span<const uint8_t> b, ChannelRecord& r) {
    if (b.size() < size_t(ChannelRecord::RecordSize))
        throw std::length_error("channel record too short");
    Reader rd(b);
    layout(rd, r);
}

DataFileResult ReadProfileDataFile(const QString& path, ProfileSet& into, int channels) {
    DataFileResult res;
    // The count is checked before any read, so an out-of-range count returns an error, reads
    // nothing and leaves `into` untouched.
    if (channels < 1 || channels > 8) {
        res.error = QStringLiteral("channel count out of range");
        return res;
    }
    auto r = files::readFile(path, qint64(channels) * ChannelRecord::RecordSize);
    if (!r.ok) {
        res.error = r.error;
        res.notAFile = r.notAFile;
        return res;
    }
    res.identity = r.identity;
    // Only whole records are decoded: a 40000-byte file gives 40000 / 17012 = 2 records, and the
    // 5976 bytes left over set partRecord.
    const int whole = int(r.data.size() / ChannelRecord::RecordSize);
    const auto* base = reinterpret_cast<const uint8_t*>(r.data.constData());
    // Channels after the last whole record are not written, so they keep what `into` held.
    for (int ch = 1; ch <= whole; ++ch)
        decodeChannel(
            {base + size_t(ch - 1) * ChannelRecord::RecordSize, size_t(ChannelRecord::RecordSize)},
            into[ch]);
    res.ok = true;
    res.recordsRead = whole;
    res.partRecord = r.data.size() % ChannelRecord::RecordSize != 0;
    return res;
}

// True only when every sample equals SampleNone; values from SampleInvalidMin up to 4094 still
// count as samples here.
bool ChannelRecord::holdsNoSample() const {
    return std::all_of(Samples.begin(), Samples.end(), [](int16_t v) { return v == SampleNone; });
}

bool ProfileSet::holdsNoSample() const {
    return std::all_of(Channels.begin(), Channels.end(),
                       [](const ChannelRecord& c) { return c.holdsNoSample(); });
}

bool HoldsWholeProfile(const DataFileResult& read, int channels, int tempChannels) {
    if (!read.ok)
        return false;
    // With 8 channels, 6 of them temperatures: 8 records pass, exactly 6 pass only with no
    // trailing piece, and 7 fail; a tempChannels of 0 leaves only the full count.
    return read.recordsRead >= channels ||
           (tempChannels > 0 && read.recordsRead == tempChannels && !read.partRecord);
}

QString IncompleteDataFileText(int held, int channels, bool loaded) {
    return QStringLiteral("Data file is incomplete !\nIt holds %1 of %2 channels")
               .arg(held)
               .arg(channels) +
           (loaded ? QStringLiteral(".") : QStringLiteral("; nothing is loaded."));
}

QString NotAFileText(const QString& reason) {
    return reason + QStringLiteral(" !");
}

QString DataFileNotSavedText(const QString& path, const QString& reason) {
    return QStringLiteral("File is not saved !\n") + files::writeFailureText(path, reason);
}

QString DataFileReadFailureText(const DataFileResult& read, int channels, const QString& path) {
    // A read that worked but is reported here was too short, so it gets the incomplete text with
    // nothing loaded.
    if (read.ok)
        return IncompleteDataFileText(read.recordsRead, channels, false);
    if (read.notAFile)
        return NotAFileText(read.error);
    return path.isEmpty() ? QStringLiteral("File is not found !")
                          : FileNotFoundText(path, read.error);
}

QString FileNotFoundText(const QString& path, const QString& reason) {
    QString text = QStringLiteral("File is not found !\n") + QDir::toNativeSeparators(path);
    // An empty reason leaves the path with no trailing colon.
    if (!reason.isEmpty())
        text += QStringLiteral(": ") + reason;
    return text;
}

namespace {
QByteArray encodeRecords(const ProfileSet& set, int channels) {
    // Zero-filled, channels x 17012 bytes; the count is not checked here, so callers check it or
    // clamp it first.
    QByteArray out(qsizetype(channels) * ChannelRecord::RecordSize, '\0');
    auto* base = reinterpret_cast<uint8_t*>(out.data());
    for (int ch = 1; ch <= channels; ++ch)
        encodeChannel(set[ch], {base + size_t(ch - 1) * ChannelRecord::RecordSize,
                                size_t(ChannelRecord::RecordSize)});
    return out;
}

DataFileResult writeWhole(const QString& path, const QByteArray& bytes, int channels,
                          const files::FileIdentity* onlyOver = nullptr,
                          const files::SaveCalls& calls = files::systemSaveCalls()) {
    DataFileResult res;
    QString err;
    std::optional<files::ReplaceOnly> only;
    // The replace guard exists only when the caller gave an identity; otherwise whatever is at
    // path is replaced.
    if (onlyOver)
        only = files::ReplaceOnly{*onlyOver};
    if (!files::writeFileAtomically(path, bytes, &err, calls, only ? &*only : nullptr)) {
        res.error = err;
        // Read from the guard after the failed write, so it is true only for a guarded write that
        // found another file.
        res.changed = only && only->changed;
        return res;
    }
    res.ok = true;
    res.recordsRead = channels;
    return res;
}
} // namespace

DataFileResult WriteProfileDataFile(const QString& path, const ProfileSet& set, int channels) {
    if (channels < 1 || channels > 8) {
        DataFileResult res;
        res.error = QStringLiteral("channel count out of range");
        return res;
    }
    return writeWhole(path, encodeRecords(set, channels), channels);
}

bool MayReplaceRunFile(DialogService& dialogs, const QString& path, const QString& ownFile) {
    // Paths are compared as strings; an empty ownFile never matches, so the question is asked only
    // for an existing file that is not this run's own.
    if (!QFileInfo::exists(path) || (!ownFile.isEmpty() && path == ownFile))
        return true;
    return dialogs.msgBox(path + QStringLiteral(" holds another run. Replace it?"),
                          dlg::Buttons::YesNo, dlg::Icon::Exclamation,
                          QStringLiteral("File Save")) == dlg::Answer::Yes;
}

bool DataFileHoldsExactly(const QString& path, const ProfileSet& set, int channels) {
    if (channels < 1 || channels > 8)
        return false;
    const QFileInfo info(path);
    // A folder, a missing file or a file of another length is rejected without its content being
    // read.
    if (!info.isFile() || info.size() != qint64(channels) * ChannelRecord::RecordSize)
        return false;
    const files::ReadResult held = files::readFile(path);
    // Compares the file with a fresh encoding of the set, so any differing byte gives false.
    return held.ok && held.data == encodeRecords(set, channels);
}

namespace {
DataFileResult rewrite(const QString& path, const ProfileSet& set, int records,
                       const files::FileIdentity* onlyOver, const files::SaveCalls& calls) {
    if (!QFileInfo::exists(path)) {
        // A guard taken when a file was there, finding none now, reports changed rather than
        // making a new file.
        if (onlyOver && onlyOver->there) {
            DataFileResult gone;
            gone.changed = true;
            gone.error = files::changedSinceReadText();
            return gone;
        }
        // With no old bytes to keep, all eight records are written, whatever `records` asked for.
        return writeWhole(path, encodeRecords(set, 8), 8, onlyOver, calls);
    }
    records = std::clamp(records, 0, 8);
    const files::ReadResult old = files::readFile(path);
    if (!old.ok) {
        DataFileResult res;
        res.error = old.error; // nothing written: the unread records would be lost
        return res;
    }
    // The bytes kept after the records written are those of the file the check read.
    if (onlyOver && old.identity != *onlyOver) {
        DataFileResult other;
        other.changed = true;
        other.error = files::changedSinceReadText();
        return other;
    }
    // With records 3 over an 8-record file, the first 51036 bytes come from the set and the
    // remaining 85060 come from the old file. Over a file shorter than that, mid gives nothing,
    // and the file then holds only the new records.
    return writeWhole(path,
                      encodeRecords(set, records) +
                          old.data.mid(qsizetype(records) * ChannelRecord::RecordSize),
                      records, onlyOver, calls);
}
} // namespace

DataFileResult RewriteProfileDataFile(const QString& path, const ProfileSet& set, int records) {
    return rewrite(path, set, records, nullptr, files::systemSaveCalls());
}

// Guarded: the write goes through only over the file whose identity the check read.
DataFileResult RewriteProfileDataFile(const QString& path, const ProfileSet& set, int records,
                                      const files::FileIdentity& onlyOver,
                                      const files::SaveCalls& calls) {
    return rewrite(path, set, records, &onlyOver, calls);
}

DataFileResult WriteProfileDataFile(const QString& path, const ProfileSet& set, int channels,
                                    const files::FileIdentity& onlyOver,
                                    const files::SaveCalls& calls) {
    if (channels < 1 || channels > 8) {
        DataFileResult res;
        res.error = QStringLiteral("channel count out of range");
        return res;
    }
    return writeWhole(path, encodeRecords(set, channels), channels, &onlyOver, calls);
}

uint64_t SampleFingerprint(const ProfileSet& set, int channels) {
    // FNV-1a over the samples, channel after channel.
    uint64_t h = 1469598103934665603ull;
    // Clamped to 0..8, so a count of 0 returns the starting value unchanged.
    for (int ch = 1; ch <= std::clamp(channels, 0, 8); ++ch)
        for (int16_t v : set[ch].Samples) {
            // Each sample is hashed as one 16-bit value, not byte by byte, and the cast keeps the
            // bit pattern of a negative sample.
            h = (h ^ uint16_t(v)) * 1099511628211ull;
        }
    return h;
}
