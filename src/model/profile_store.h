#pragma once
// Channel records, profile sets, the nine-slot profile store and the measured-profile data file
// (*.qpx: 1..8 records of 17012 bytes, channel 1 first, no header).

#include "platform/bytes.h"
#include "platform/files.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class DialogService;

constexpr int16_t SampleNone = 4095;       // no sample
constexpr int16_t SampleInvalidMin = 3500; // this and above: open sensor or no data
constexpr int SamplesPerChannel = 8008;
// Accelerations (X-v, Z-v) are kept in units of 1/3000 g.
constexpr double VibrationUnitsPerG = 3000.0;
// The X-v and Z-v limits of the Tavo options are kept, in options.cfg too, on a scale of 1000
// raw units: a limit L is reached at a raw value of 1000 x L, which the maxima show as L / 3 g.
constexpr double VibrationUnitsPerLimit = 1000.0;
// Whether a raw X-v or Z-v value reaches a vibration limit: at or over 1000 x the limit.
inline bool VibrationReachesLimit(int raw, float limit) {
    return float(raw) / float(VibrationUnitsPerLimit) >= limit;
}

inline bool IsValidSample(int v) {
    return v < SampleInvalidMin;
}

struct ChannelRecord {
    OneBased<int16_t, SamplesPerChannel> Samples;
    int16_t SampleTimeIdx = 0;
    int16_t SampleCountIdx = 0;
    FixedText<8> ChannelMask;
    int16_t MaxIntTempX10 = 0;
    int16_t BatteryMilliVolt = 0;
    FixedText<20> Customer;
    FixedText<20> JobNo;
    FixedText<20> BatchNo;
    FixedText<20> MachineNo;
    int16_t LineSpeed = 0;
    int16_t LineLength = 0;
    FixedText<170> AddInform;
    OneBased<float, 36> ZoneLowerTemp;
    OneBased<float, 36> ZoneUpperTemp;
    OneBased<int16_t, 36> ZoneLength;
    int16_t ZoneCountMinus1 = 0;
    int16_t UniformZoneLength = 0;
    FixedText<20> SolderType;
    OneBased<int16_t, 5> ReservedA;
    OneBased<int16_t, 5> ReservedB;
    OneBased<int16_t, 37> ReservedC;
    OneBased<int16_t, 37> ReservedD;
    OneBased<int16_t, 26> ReservedE;
    OneBased<int16_t, 24> FanTop;
    OneBased<int16_t, 24> FanBottom;
    int16_t ReservedF = 0;
    int16_t ReservedG = 0;
    OneBased<int32_t, 5> ReservedH; // four bytes each, carried unchanged
    int16_t ReservedI = 0;

    static constexpr int RecordSize = 17012;

    void fillSamples(int16_t v) { Samples.fill(v); }
    // No sample at all: a channel the run did not record, or one its file does not hold.
    bool holdsNoSample() const;
    bool operator==(const ChannelRecord&) const = default;
};

void encodeChannel(const ChannelRecord& r, std::span<uint8_t> out); // 17012 bytes
void decodeChannel(std::span<const uint8_t> in, ChannelRecord& r);  // 17012 bytes

// Eight channel records, channels 1..8.
struct ProfileSet {
    OneBased<ChannelRecord, 8> Channels;
    ChannelRecord& operator[](int channel) { return Channels[channel]; }
    const ChannelRecord& operator[](int channel) const { return Channels[channel]; }
    bool operator==(const ProfileSet&) const = default;
    // No channel holds a sample: nothing read, downloaded or recorded into it.
    bool holdsNoSample() const;
};

// A fingerprint of the samples of channels 1..channels of a set: two sets with the same samples
// give the same value, and a set whose samples changed almost surely gives another. A result
// worked out from a set keeps the fingerprint of what it was worked out from, so that it is shown
// only while the set still holds those samples, however the set was changed.
uint64_t SampleFingerprint(const ProfileSet& set, int channels = 8);

enum Slot : int {
    SlotMain = 1,
    SlotCurTavo = 2,
    SlotRefTavo = 3,
    SlotRefTavoHigh = 4,
    SlotRefTavoLow = 5,
    SlotRefPcb = 6,
    SlotCurPcb = 7,
    SlotRefPcbHigh = 8,
    SlotRefPcbLow = 9,
};

// Nine profile sets addressed by slot 1..9; allocated once and never reallocated.
class ProfileStore {
  public:
    ProfileStore() : sets_(std::make_unique<OneBased<ProfileSet, 9>>()) {}
    ProfileStore(const ProfileStore&) = delete;
    ProfileStore& operator=(const ProfileStore&) = delete;

    ProfileSet& operator[](int slot) { return (*sets_)[slot]; }
    const ProfileSet& operator[](int slot) const { return (*sets_)[slot]; }
    ChannelRecord& at(int slot, int channel) { return (*sets_)[slot][channel]; }
    const ChannelRecord& at(int slot, int channel) const { return (*sets_)[slot][channel]; }

  private:
    std::unique_ptr<OneBased<ProfileSet, 9>> sets_;
};

struct DataFileResult {
    bool ok = false;
    int recordsRead = 0;     // whole records taken from the file
    bool partRecord = false; // a piece of a record follows the whole ones read
    QString error;           // reason when !ok
    bool notAFile = false;   // the path is a pipe, a device or a folder (error says which)
    files::FileIdentity identity; // of the file read
    bool changed = false; // a guarded write found another file than the one read (nothing written)
};

// Reads up to `channels` records of a data file into channels 1..n of `into`. Channels the file
// does not reach keep what they held; a trailing partial record is ignored. On failure `into` is
// left untouched. Readers should read into a scratch set and commit it when ok.
DataFileResult ReadProfileDataFile(const QString& path, ProfileSet& into, int channels = 8);

// Whether a read for `channels` channels, the first `tempChannels` of them temperatures, took a
// whole profile: every channel, or the temperature channels alone and nothing after them. The
// program stores a simulated board so: its vibration channels were never simulated. Channels a
// whole profile does not hold have no samples.
bool HoldsWholeProfile(const DataFileResult& read, int channels, int tempChannels);

// What the user is told of a data file that is there but holds fewer whole channel records
// than it is read for: how many it holds of how many, and whether nothing of it was loaded.
QString IncompleteDataFileText(int held, int channels, bool loaded);

// What the user is told of a read for `channels` records that did not give them all: a file that
// is there but too short gets the incomplete-file text, nothing of it loaded; a path that is no
// file says what it is ("... is a named pipe, not a file !"); a file that could not be read at
// all is "File is not found !", followed by the file and the reason when `path` is given.
QString DataFileReadFailureText(const DataFileResult& read, int channels,
                                const QString& path = QString());
// "File is not found !" followed by the file, and why it could not be read when that is known:
// "File is not found !\n/data/BOARD1.qpx: no such file or directory".
QString FileNotFoundText(const QString& path, const QString& reason = QString());
// The message of a path that is no file, from the reader's reason.
QString NotAFileText(const QString& reason);
// What the user is told of a data file that could not be written: "File is not saved !", then
// the file and the reason.
QString DataFileNotSavedText(const QString& path, const QString& reason);

// Writes channels 1..n of a set as the whole content of a data file. The file is replaced in one
// step, so a failure leaves the previous file as it was.
DataFileResult WriteProfileDataFile(const QString& path, const ProfileSet& set, int channels = 8);

// Names of runs carry the minute only: a run saved within the minute of another under the same
// base meets that run's file. True when `path` may be written: nothing is there, it is
// `ownFile` (this run's own file, saved again), or the user answers Yes to "<path> holds another
// run. Replace it?".
bool MayReplaceRunFile(DialogService& dialogs, const QString& path, const QString& ownFile = {});

// Whether the data file at `path` holds exactly records 1..channels of `set`, byte for byte, and
// nothing more: writing them there again would change nothing, so no other run is replaced.
bool DataFileHoldsExactly(const QString& path, const ProfileSet& set, int channels);

// Rewrites the data file that records 1..records of a set were read from: those records from the
// set, then the file's own bytes after them (records that were not read, a partial record,
// anything past the last record) as they stand, so that no save loses what it did not read. A
// file that is gone gets all eight records. Replaced in one step.
DataFileResult RewriteProfileDataFile(const QString& path, const ProfileSet& set, int records);

// The same writes, replacing only the file a check read (`onlyOver`, the identity its read
// gave; one of no file when nothing was there): when the file the rewrite reads, or the one
// there right before the replace, is another, nothing is written and the result says `changed`.
DataFileResult WriteProfileDataFile(const QString& path, const ProfileSet& set, int channels,
                                    const files::FileIdentity& onlyOver,
                                    const files::SaveCalls& calls);
DataFileResult RewriteProfileDataFile(const QString& path, const ProfileSet& set, int records,
                                      const files::FileIdentity& onlyOver,
                                      const files::SaveCalls& calls);
