/*
 * Converts between the fixed-size binary channel record and ChannelRecord, and reads and writes a
 * data file made of those records laid end to end, one per channel. encodeChannel and
 * decodeChannel walk the same offset table in the same field order. The file functions cut a byte
 * buffer into RecordSize slices and hand each slice to them, with channels numbered from 1. A
 * small table of device models is also kept here, looked up by position, with the first entry as
 * the fallback.
 */
#include "app/profile_store.h"

#include "platform/files.h"

#include <array>

using namespace bytes;

namespace {

// Element i of the one-based array sits at off + 2*(i-1), so element 1 lands on the field's own
// offset; with off 16574, element 3 is read from 16578.
template <size_t N> void getI16s(std::span<const uint8_t> b, size_t off, OneBased<int16_t, N>& a) {
    for (size_t i = 1; i <= N; ++i)
        a[long(i)] = getI16(b, off + 2 * (i - 1));
}
template <size_t N> void putI16s(std::span<uint8_t> b, size_t off, const OneBased<int16_t, N>& a) {
    for (size_t i = 1; i <= N; ++i)
        putI16(b, off + 2 * (i - 1), a[long(i)]);
}
template <size_t N> void getF32s(std::span<const uint8_t> b, size_t off, OneBased<float, N>& a) {
    for (size_t i = 1; i <= N; ++i)
        a[long(i)] = getF32(b, off + 4 * (i - 1));
}
template <size_t N> void putF32s(std::span<uint8_t> b, size_t off, const OneBased<float, N>& a) {
    for (size_t i = 1; i <= N; ++i)
        putF32(b, off + 4 * (i - 1), a[long(i)]);
}

// Record layout: offset of every field from the start of a 17012-byte record.
enum Offset : size_t {
    // Each offset is the previous one plus that field's byte width, so the widths follow from the
    // differences: Samples takes 16016 bytes, Customer 20 (16032 to 16052), ZoneLowerTemp 144,
    // which is 36 floats. Moving or widening a field means shifting every later offset.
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
// Fails the build if the end of the table and the record size drift apart.
static_assert(OffEnd == ChannelRecord::RecordSize);

} // namespace

void encodeChannel(const ChannelRecord& r, std::span<uint8_t> b) {
    // A larger buffer is accepted and bytes past RecordSize are left as they were; a shorter one
    // throws before any byte is written.
    if (b.size() < size_t(ChannelRecord::RecordSize))
        throw std::length_error("channel record buffer too short");
    putI16s(b, OffSamples, r.Samples);
    putI16(b, OffSampleTimeIdx, r.SampleTimeIdx);
    putI16(b, OffSampleCountIdx, r.SampleCountIdx);
    r.ChannelMask.store(b, OffChannelMask);
    putI16(b, OffMaxIntTempX10, r.MaxIntTempX10);
    putI16(b, OffBatteryMilliVolt, r.BatteryMilliVolt);
    r.Customer.store(b, OffCustomer);
    r.JobNo.store(b, OffJobNo);
    r.BatchNo.store(b, OffBatchNo);
    r.MachineNo.store(b, OffMachineNo);
    putI16(b, OffLineSpeed, r.LineSpeed);
    putI16(b, OffLineLength, r.LineLength);
    r.AddInform.store(b, OffAddInform);
    putF32s(b, OffZoneLowerTemp, r.ZoneLowerTemp);
    putF32s(b, OffZoneUpperTemp, r.ZoneUpperTemp);
    putI16s(b, OffZoneLength, r.ZoneLength);
    putI16(b, OffZoneCountMinus1, r.ZoneCountMinus1);
    putI16(b, OffUniformZoneLength, r.UniformZoneLength);
    r.SolderType.store(b, OffSolderType);
    putI16s(b, OffReservedA, r.ReservedA);
    putI16s(b, OffReservedB, r.ReservedB);
    putI16s(b, OffReservedC, r.ReservedC);
    putI16s(b, OffReservedD, r.ReservedD);
    putI16s(b, OffReservedE, r.ReservedE);
    putI16s(b, OffFanTop, r.FanTop);
    putI16s(b, OffFanBottom, r.FanBottom);
    putI16(b, OffReservedF, r.ReservedF);
    putI16(b, OffReservedG, r.ReservedG);
    // ReservedH is written as five 32-bit values, ReservedH[1] to ReservedH[5], which fill the 20
    // bytes between 16990 and 17010.
    for (int i = 1; i <= 5; ++i)
        putI32(b, OffReservedH + 4 * (i - 1), r.ReservedH[i]);
    putI16(b, OffReservedI, r.ReservedI);
}

void decodeChannel(std::span<const uint8_t> b, ChannelRecord& r) {
    // A short record is rejected before r is touched, so after this error r keeps its earlier
    // contents.
    if (b.size() < size_t(ChannelRecord::RecordSize))
        throw std::length_error("channel record too short");
    getI16s(b, OffSamples, r.Samples);
    r.SampleTimeIdx = getI16(b, OffSampleTimeIdx);
    r.SampleCountIdx = getI16(b, OffSampleCountIdx);
    r.ChannelMask.load(b, OffChannelMask);
    r.MaxIntTempX10 = getI16(b, OffMaxIntTempX10);
    r.BatteryMilliVolt = getI16(b, OffBatteryMilliVolt);
    r.Customer.load(b, OffCustomer);
    r.JobNo.load(b, OffJobNo);
    r.BatchNo.load(b, OffBatchNo);
    r.MachineNo.load(b, OffMachineNo);
    r.LineSpeed = getI16(b, OffLineSpeed);
    r.LineLength = getI16(b, OffLineLength);
    r.AddInform.load(b, OffAddInform);
    getF32s(b, OffZoneLowerTemp, r.ZoneLowerTemp);
    getF32s(b, OffZoneUpperTemp, r.ZoneUpperTemp);
    getI16s(b, OffZoneLength, r.ZoneLength);
    r.ZoneCountMinus1 = getI16(b, OffZoneCountMinus1);
    r.UniformZoneLength = getI16(b, OffUniformZoneLength);
    r.SolderType.load(b, OffSolderType);
    getI16s(b, OffReservedA, r.ReservedA);
    getI16s(b, OffReservedB, r.ReservedB);
    getI16s(b, OffReservedC, r.ReservedC);
    getI16s(b, OffReservedD, r.ReservedD);
    getI16s(b, OffReservedE, r.ReservedE);
    getI16s(b, OffFanTop, r.FanTop);
    getI16s(b, OffFanBottom, r.FanBottom);
    r.ReservedF = getI16(b, OffReservedF);
    r.ReservedG = getI16(b, OffReservedG);
    for (int i = 1; i <= 5; ++i)
        r.ReservedH[i] = getI32(b, OffReservedH + 4 * (i - 1));
    r.ReservedI = getI16(b, OffReservedI);
}

DataFileResult ReadProfileDataFile(const QString& path, ProfileSet& into, int channels) {
    DataFileResult res;
    // Counts outside 1 to 8 return with the error text set, before any file access.
    if (channels < 1 || channels > 8) {
        res.error = QStringLiteral("channel count out of range");
        return res;
    }
    // The size is computed in 64 bits; for 8 channels it is 136096 bytes.
    auto r = files::readFile(path, qint64(channels) * ChannelRecord::RecordSize);
    if (!r.ok) {
        res.error = r.error;
        return res;
    }
    // Only whole records are decoded: a 40000-byte file gives 2 (34024 bytes) and the trailing
    // 5976 bytes are ignored. A file under 17012 bytes still succeeds, with recordsRead 0, and
    // channels of into past whole keep their previous data.
    const int whole = int(r.data.size() / ChannelRecord::RecordSize);
    const auto* base = reinterpret_cast<const uint8_t*>(r.data.constData());
    // Channel ch takes the slice that starts at (ch-1)*RecordSize, so channel 2 starts at byte
    // 17012.
    for (int ch = 1; ch <= whole; ++ch)
        decodeChannel({base + size_t(ch - 1) * ChannelRecord::RecordSize,
                       size_t(ChannelRecord::RecordSize)},
                      into[ch]);
    res.ok = true;
    res.recordsRead = whole;
    return res;
}

DataFileResult WriteProfileDataFile(const QString& path, const ProfileSet& set, int channels) {
    DataFileResult res;
    if (channels < 1 || channels > 8) {
        res.error = QStringLiteral("channel count out of range");
        return res;
    }
    // Sized for exactly channels records and zero-filled before any record is encoded.
    QByteArray out(qsizetype(channels) * ChannelRecord::RecordSize, '\0');
    auto* base = reinterpret_cast<uint8_t*>(out.data());
    for (int ch = 1; ch <= channels; ++ch)
        encodeChannel(set[ch], {base + size_t(ch - 1) * ChannelRecord::RecordSize,
                                size_t(ChannelRecord::RecordSize)});
    QString err;
    // On failure the error text from the write is passed back and the function returns before ok
    // is set.
    if (!files::writeFileAtomically(path, out, &err)) {
        res.error = err;
        return res;
    }
    res.ok = true;
    res.recordsRead = channels;
    return res;
}

namespace {
// Four entries, chosen by position; entry 0 also serves any unknown model index.
const std::array<DeviceModelInfo, 4> kModels{{
    {"QLN-K42HXZ", "K42HXZ", "11111111", 8, 6, true},
    {"QLN-K44HXZ", "K44HXZ", "11111100", 6, 4, true},
    {"QLN-K48HX", "K48HX", "11111111", 8, 8, false},
    {"QLN-K42", "K42", "11111100", 6, 6, false},
}};
}

bool IsKnownDeviceModel(int model) { return model >= 0 && model < int(kModels.size()); }

const DeviceModelInfo& DeviceModelTable(int model) {
    // An index of -1 or 4 returns entry 0 rather than reaching outside the table, so callers
    // always get a reference.
    return kModels[IsKnownDeviceModel(model) ? size_t(model) : 0];
}
