/*
 * Exercises the on-disk profile data file and the in-memory profile store through their public
 * calls. Each data test builds a ProfileSet, writes it with WriteProfileDataFile or
 * RewriteProfileDataFile into a TestState scratch folder, then reads raw bytes or records back to
 * check size, layout and content. A data file is a run of fixed 17012-byte channel records with
 * channel 1 first, so record k starts at byte (k-1)*17012. Table-driven tests loop over Case rows
 * under SCOPED_TRACE, each with a fresh TestState so no file carries over between rows. The last
 * tests check slot and channel bounds, the device-model table and the sample validity limit.
 */
#include "model/app_state.h"
#include "support/test_state.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Builds eight channels whose every field holds a distinct, non-default value, so a field written
// to the wrong offset or dropped shows up as a mismatch. Arrays here are indexed from 1.
ProfileSet sampleSet() {
    ProfileSet set;
    for (int ch = 1; ch <= 8; ++ch) {
        // Samples come from (s*7+ch*100)%4096, and every 13th sample has 5000 subtracted so
        // negative values are covered: s=13, ch=1 gives 191-5000 = -4809.
        ChannelRecord& r = set[ch];
        for (int s = 1; s <= 8008; ++s)
            r.Samples[s] = int16_t((s * 7 + ch * 100) % 4096 - (s % 13 == 0 ? 5000 : 0));
        r.SampleTimeIdx = 2;
        r.SampleCountIdx = 1;
        r.ChannelMask = QStringLiteral("11111100");
        r.MaxIntTempX10 = int16_t(550 + ch);
        r.BatteryMilliVolt = 3600;
        // "Customer 3" is 10 characters; on disk the field is 20 bytes padded with spaces, as the
        // layout test checks.
        r.Customer = QStringLiteral("Customer %1").arg(ch);
        r.JobNo = QStringLiteral("J");
        r.BatchNo = QStringLiteral("B");
        r.MachineNo = QStringLiteral("M");
        r.LineSpeed = 90;
        r.LineLength = 3000;
        r.AddInform = QStringLiteral("note");
        for (int z = 1; z <= 36; ++z) {
            r.ZoneLowerTemp[z] = 100.25f + z;
            r.ZoneUpperTemp[z] = 120.5f + z;
            r.ZoneLength[z] = int16_t(300 + z);
        }
        r.ZoneCountMinus1 = 9;
        r.UniformZoneLength = 300;
        r.SolderType = QStringLiteral("SAC305");
        for (int i = 1; i <= 5; ++i) {
            r.ReservedA[i] = int16_t(i);
            r.ReservedB[i] = int16_t(-i);
            // ReservedH values need 32 bits, unlike the other reserved arrays.
            r.ReservedH[i] = 0x7F000000 + i;
        }
        for (int i = 1; i <= 37; ++i) {
            r.ReservedC[i] = int16_t(i * 3);
            r.ReservedD[i] = int16_t(i * 5);
        }
        for (int i = 1; i <= 26; ++i)
            r.ReservedE[i] = int16_t(i * 11);
        for (int z = 1; z <= 24; ++z) {
            r.FanTop[z] = int16_t(40 + z);
            r.FanBottom[z] = int16_t(60 + z);
        }
        r.ReservedF = 1;
        r.ReservedG = 2;
        r.ReservedI = 3;
    }
    return set;
}

// These read a little-endian value at any byte offset, so they work on fields that are not aligned
// to their size.
int16_t le16(const QByteArray& b, int off) {
    return qFromLittleEndian<int16_t>(b.constData() + off);
}
float lef(const QByteArray& b, int off) {
    return qFromLittleEndian<float>(b.constData() + off);
}

} // namespace

TEST(DataFile, EightChannelsRoundTripExactly) {
    TestState t;
    const ProfileSet set = sampleSet();
    const QString path = t.path("AB12_K42HXZ_PCB_201231_1530.qpx");
    ASSERT_TRUE(WriteProfileDataFile(path, set).ok);
    QByteArray bytes = t.readFile("AB12_K42HXZ_PCB_201231_1530.qpx");
    // Eight records of 17012 bytes with nothing else: 136096 bytes.
    ASSERT_EQ(bytes.size(), 8 * 17012);

    ProfileSet back;
    auto r = ReadProfileDataFile(path, back);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.recordsRead, 8);
    EXPECT_TRUE(back == set);

    // Writing what was read gives the same bytes.
    ASSERT_TRUE(WriteProfileDataFile(path, back).ok);
    EXPECT_EQ(t.readFile("AB12_K42HXZ_PCB_201231_1530.qpx"), bytes);
}

TEST(DataFile, HeaderFieldsSitAtTheirOffsets) {
    TestState t;
    const ProfileSet set = sampleSet();
    ASSERT_TRUE(WriteProfileDataFile(t.path("f.qpx"), set).ok);
    const QByteArray b = t.readFile("f.qpx");
    // Record 3 begins at 34024.
    const int rec3 = 2 * 17012; // channel 3
    EXPECT_EQ(le16(b, rec3 + 0), set[3].Samples[1]);
    // Samples[8008] sits at byte 2*8007 = 16014, so samples fill bytes 0 to 16015 and the header
    // fields start at 16016.
    EXPECT_EQ(le16(b, rec3 + 2 * 8007), set[3].Samples[8008]);
    EXPECT_EQ(le16(b, rec3 + 16016), 2);
    EXPECT_EQ(le16(b, rec3 + 16018), 1);
    EXPECT_EQ(b.mid(rec3 + 16020, 8), QByteArray("11111100"));
    // 553 is MaxIntTempX10, 550 plus the channel number 3.
    EXPECT_EQ(le16(b, rec3 + 16028), 553);
    EXPECT_EQ(le16(b, rec3 + 16030), 3600);
    EXPECT_EQ(b.mid(rec3 + 16032, 20), QByteArray("Customer 3          "));
    EXPECT_EQ(le16(b, rec3 + 16112), 90);
    EXPECT_EQ(le16(b, rec3 + 16114), 3000);
    EXPECT_EQ(b.mid(rec3 + 16116, 4), QByteArray("note"));
    // Zone lower temperatures are 36 floats from 16286, upper temperatures start 144 bytes later
    // at 16430, and zone lengths are 36 int16 from 16574; upper index 36 holds 120.5+36 = 156.5.
    EXPECT_EQ(lef(b, rec3 + 16286), 101.25f); // not 4-aligned
    EXPECT_EQ(lef(b, rec3 + 16430 + 4 * 35), 156.5f);
    EXPECT_EQ(le16(b, rec3 + 16574), 301);
    EXPECT_EQ(le16(b, rec3 + 16646), 9);
    EXPECT_EQ(le16(b, rec3 + 16648), 300);
    EXPECT_EQ(b.mid(rec3 + 16650, 6), QByteArray("SAC305"));
    // The reserved blocks follow in order: A (5 int16) at 16670, B at 16680, C (37) at 16690, D at
    // 16764, E (26) at 16838, then fan top (24) at 16890 and fan bottom at 16938.
    EXPECT_EQ(le16(b, rec3 + 16670), 1);
    EXPECT_EQ(le16(b, rec3 + 16680), -1);
    EXPECT_EQ(le16(b, rec3 + 16690), 3);
    EXPECT_EQ(le16(b, rec3 + 16764), 5);
    EXPECT_EQ(le16(b, rec3 + 16838), 11);
    EXPECT_EQ(le16(b, rec3 + 16890), 41);
    EXPECT_EQ(le16(b, rec3 + 16938), 61);
    EXPECT_EQ(le16(b, rec3 + 16986), 1);
    EXPECT_EQ(le16(b, rec3 + 16988), 2);
    // ReservedH is five int32 at 16990 to 17009, which leaves ReservedI as the last two bytes and
    // ends the record at 17012.
    EXPECT_EQ(qFromLittleEndian<int32_t>(b.constData() + rec3 + 16990), 0x7F000001);
    EXPECT_EQ(le16(b, rec3 + 17010), 3);
}

TEST(DataFile, ShortFileFillsOnlyTheChannelsItHolds) {
    TestState t;
    const ProfileSet set = sampleSet();
    // The third argument limits the write to the first six records.
    ASSERT_TRUE(WriteProfileDataFile(t.path("six.qpx"), set, 6).ok);
    // Cut into the seventh record's space with a partial record: it is ignored.
    QByteArray b = t.readFile("six.qpx");
    t.writeFile("six.qpx", b + QByteArray(100, 'x'));

    ProfileSet into;
    // Prefilling with 4095 makes any channel the read leaves untouched recognisable.
    for (int ch = 1; ch <= 8; ++ch)
        into[ch].fillSamples(4095);
    // Eight are asked, but only six whole records exist, and the trailing 100 bytes are not
    // counted as one.
    auto r = ReadProfileDataFile(t.path("six.qpx"), into, 8);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.recordsRead, 6);
    EXPECT_TRUE(into[6] == set[6]);
    EXPECT_EQ(into[7].Samples[1], 4095);
    EXPECT_EQ(into[8].Samples[8008], 4095);
}

// A data file holds a whole profile when it holds every channel read, or the temperature
// channels alone with nothing after them: the layout of a stored simulation of a board with
// vibration channels, which the program once reported as incomplete on opening.
TEST(DataFile, AWholeProfileHoldsEveryChannelOrItsTemperatureChannelsAlone) {
    // records is how many whole records are written, channels is how many the read asks for, and
    // tempChannels is how many of those are temperature channels.
    struct Case {
        const char* name;
        int records;
        int extraBytes; // a piece of a record after the whole ones
        int channels, tempChannels;
        bool whole;
    };
    const Case cases[] = {
        {"all eight", 8, 0, 8, 6, true},
        {"more than read", 8, 0, 6, 6, true},
        {"a stored simulation of six thermocouples and X-v, Z-v", 6, 0, 8, 6, true},
        {"a stored simulation of four thermocouples and X-v, Z-v", 4, 0, 6, 4, true},
        {"the temperature channels and a piece of the next", 6, 100, 8, 6, false},
        {"one vibration channel of two", 7, 0, 8, 6, false},
        {"six of eight thermocouples", 6, 0, 8, 8, false},
        {"three of six", 3, 0, 8, 6, false},
        {"no record", 0, 100, 8, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestState t;
        QByteArray bytes;
        // With zero records no data file is written, and writeFile then creates a file holding
        // only the stray bytes.
        if (c.records > 0) {
            ASSERT_TRUE(WriteProfileDataFile(t.path("f.qpx"), sampleSet(), c.records).ok);
            bytes = t.readFile("f.qpx");
        }
        t.writeFile("f.qpx", bytes + QByteArray(c.extraBytes, 'x'));
        ProfileSet into;
        const DataFileResult r = ReadProfileDataFile(t.path("f.qpx"), into, c.channels);
        // For "more than read", eight records are on disk but only six are asked, so recordsRead
        // equals channels.
        EXPECT_EQ(HoldsWholeProfile(r, c.channels, c.tempChannels), c.whole);
    }
    DataFileResult missing;
    // A default result, as for a file never read, never counts as a whole profile.
    EXPECT_FALSE(HoldsWholeProfile(missing, 8, 6));
}

// A run's file is replaced by another run only when the user says so.
TEST(DataFile, AnotherRunsFileIsReplacedOnlyWhenTheUserSaysSo) {
    struct Case {
        const char* name;
        bool exists;
        bool own;
        // An answer is queued only when the code is expected to ask, and the number of questions
        // is checked below.
        std::optional<dlg::Answer> answer; // none: no question
        bool mayWrite;
    };
    const Case cases[] = {
        {"no file of that name", false, false, std::nullopt, true},
        {"the run's own file, saved again", true, true, std::nullopt, true},
        {"another run's file, Yes", true, false, dlg::Answer::Yes, true},
        {"another run's file, No", true, false, dlg::Answer::No, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestState t;
        const QString path = t.path("AB12_K42HXZ_PCB_200601_0930.qpx");
        if (c.exists)
            t.writeFile("AB12_K42HXZ_PCB_200601_0930.qpx", QByteArray(17012, '\0'));
        if (c.answer)
            t.dialogs->answerMessage(*c.answer);
        // Passing the same path as the run's own file marks it as the run's own; an empty QString
        // means the run has no file yet.
        EXPECT_EQ(MayReplaceRunFile(*t.dialogs, path, c.own ? path : QString()), c.mayWrite);
        const auto asked = t.dialogs->messages();
        ASSERT_EQ(asked.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(asked[0].text, path + " holds another run. Replace it?");
            EXPECT_EQ(asked[0].title, "File Save");
            EXPECT_EQ(asked[0].buttons, dlg::Buttons::YesNo);
        }
    }
}

// A file that holds exactly the records a save would write is no other run's file.
TEST(DataFile, AFileHoldsARunOnlyWhenItHoldsItsRecordsAndNothingMore) {
    // Each channel differs from the others only in Samples[3]; every other field keeps its
    // default.
    auto set = std::make_unique<ProfileSet>();
    for (int ch = 1; ch <= 8; ++ch)
        (*set)[ch].Samples[3] = int16_t(100 + ch);
    struct Case {
        const char* name;
        std::function<void(const QString&)> write; // none: no file
        bool holds;
    };
    const Case cases[] = {
        {"no file", nullptr, false},
        {"the same six records", [&](const QString& p) { WriteProfileDataFile(p, *set, 6); }, true},
        {"eight records, six asked", [&](const QString& p) { WriteProfileDataFile(p, *set, 8); },
         false},
        {"one sample differs",
         [&](const QString& p) {
             // The copy differs from the expected set only in channel 4, which lies within the six
             // records compared.
             auto other = std::make_unique<ProfileSet>(*set);
             (*other)[4].Samples[3] = 7;
             WriteProfileDataFile(p, *other, 6);
         },
         false},
        {"a folder of that name", [](const QString& p) { QDir().mkpath(p); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestState t;
        const QString path = t.path("RUN.qpx");
        if (c.write)
            c.write(path);
        // The result is true only when the file is exactly 6*17012 bytes and those bytes match the
        // first six records of set.
        EXPECT_EQ(DataFileHoldsExactly(path, *set, 6), c.holds);
    }
}

TEST(DataFile, LongerFileReadsOnlyTheChannelsAsked) {
    TestState t;
    const ProfileSet set = sampleSet();
    ASSERT_TRUE(WriteProfileDataFile(t.path("f.qpx"), set).ok);
    // Appends a ninth whole record of 0x7f bytes after the eight.
    t.writeFile("f.qpx", t.readFile("f.qpx") + QByteArray(17012, '\x7f'));
    ProfileSet into;
    auto r = ReadProfileDataFile(t.path("f.qpx"), into, 6);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.recordsRead, 6);
    // Channel 7 was not asked for, so it keeps the default sample 0.
    EXPECT_EQ(into[7].Samples[1], 0);
}

TEST(DataFile, MissingFileIsAnErrorAndLeavesTheSetAlone) {
    TestState t;
    ProfileSet into = sampleSet();
    // The snapshot lets the test prove a failed read changed nothing.
    const ProfileSet before = into;
    auto r = ReadProfileDataFile(t.path("absent.qpx"), into);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(into == before);
}

TEST(DataFile, RewriteHoldsExactlyTheRecordsWritten) {
    TestState t;
    const ProfileSet set = sampleSet();
    ASSERT_TRUE(WriteProfileDataFile(t.path("f.qpx"), set, 8).ok);
    ASSERT_TRUE(WriteProfileDataFile(t.path("f.qpx"), set, 6).ok);
    // The second, shorter write truncates the file to 102072 bytes instead of leaving the old
    // records 7 and 8.
    EXPECT_EQ(t.readFile("f.qpx").size(), 6 * 17012);
}

// A save once wrote 4095 and blank headers over the records a six-channel open had not read.
// What was not read is written back as it stands: whole records, a partial one, bytes past.
TEST(DataFile, RewriteKeepsWhatWasNotRead) {
    TestState t;
    const ProfileSet onDisk = sampleSet();
    ProfileSet inMemory = onDisk;
    // SampleNone in memory makes any overwritten record clearly differ from the one on disk.
    for (int ch = 1; ch <= 8; ++ch)
        inMemory[ch].fillSamples(SampleNone);
    inMemory[1].Samples[1] = 1234;
    // 8506+77 = 8583 bytes, half a record plus extra, so the file does not end on a record
    // boundary.
    const QByteArray tail(17012 / 2 + 77, '\x5a'); // a partial record and more
    // Zero records means the rewrite replaces nothing at all.
    for (int records : {6, 8, 1, 0}) {
        // The file is rebuilt on each pass because the previous rewrite changed its first records.
        ASSERT_TRUE(WriteProfileDataFile(t.path("f.qpx"), onDisk, 8).ok);
        QFile f(t.path("f.qpx"));
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(tail);
        f.close();
        const QByteArray before = t.readFile("f.qpx");

        ASSERT_TRUE(RewriteProfileDataFile(t.path("f.qpx"), inMemory, records).ok) << records;
        const QByteArray after = t.readFile("f.qpx");
        ASSERT_EQ(after.size(), before.size()) << records;
        // Everything past the rewritten records, including unread whole records and the odd tail,
        // must come through byte for byte.
        const qsizetype written = qsizetype(records) * 17012;
        EXPECT_EQ(after.mid(written), before.mid(written)) << records;
        auto back = std::make_unique<ProfileSet>();
        ASSERT_TRUE(ReadProfileDataFile(t.path("f.qpx"), *back, 8).ok);
        for (int ch = 1; ch <= 8; ++ch)
            EXPECT_TRUE((*back)[ch] == (ch <= records ? inMemory[ch] : onDisk[ch]))
                << records << " " << ch;
    }
    // A file that is gone gets all eight.
    QFile::remove(t.path("f.qpx"));
    // Though six are asked, a missing file is created with all eight records, 136096 bytes.
    ASSERT_TRUE(RewriteProfileDataFile(t.path("f.qpx"), inMemory, 6).ok);
    EXPECT_EQ(t.readFile("f.qpx").size(), 8 * 17012);
}

TEST(DataFile, FailedWriteLeavesNoFileBehind) {
    TestState t;
    auto r = WriteProfileDataFile(t.path("missing-folder/f.qpx"), sampleSet());
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    // A failed write must not leave a partial file behind.
    EXPECT_FALSE(QFileInfo::exists(t.path("missing-folder/f.qpx")));
}

TEST(ProfileStore, SlotsAndChannelsAreOneBasedAndBounded) {
    auto s = MakeAppState("/tmp");
    // at(slot, channel) reaches the same record as operator[] with SlotRefPcbLow; here that is
    // slot 9, channel 8, last sample.
    s->Store.at(9, 8).Samples[8008] = 42;
    EXPECT_EQ(s->Store[SlotRefPcbLow][8].Samples[8008], 42);
    // Slots stop at 9, channels start at 1 and samples stop at 8008; going past any of these
    // throws std::out_of_range.
    EXPECT_THROW(s->Store.at(10, 1), std::out_of_range);
    EXPECT_THROW(s->Store.at(1, 0), std::out_of_range);
    EXPECT_THROW(s->Store.at(1, 1).Samples[8009], std::out_of_range);
}

TEST(DeviceModels, ChannelPlans) {
    struct Row {
        int model;
        int channels;
        int temps;
        const char* mask;
        bool accel;
    };
    // Models 0 and 1 have acceleration and two more channels than temperature channels; the
    // six-channel models end their mask in "00".
    const Row rows[] = {{0, 8, 6, "11111111", true},
                        {1, 6, 4, "11111100", true},
                        {2, 8, 8, "11111111", false},
                        {3, 6, 6, "11111100", false}};
    for (const auto& r : rows) {
        const auto& m = DeviceModelTable(r.model);
        EXPECT_EQ(m.channelCount, r.channels);
        EXPECT_EQ(m.tempChannelCount, r.temps);
        EXPECT_STREQ(m.mask, r.mask);
        EXPECT_EQ(m.hasAcceleration, r.accel);
        EXPECT_EQ(ChannelMaskForModel(r.model), r.mask);
    }
    // Only models 0 to 3 are known, yet DeviceModelTable still returns an entry for an unknown
    // number, whose name the test checks.
    EXPECT_FALSE(IsKnownDeviceModel(-1));
    EXPECT_FALSE(IsKnownDeviceModel(4));
    EXPECT_STREQ(DeviceModelTable(-5).name, "QLN-K42HXZ");
}

TEST(Samples, InvalidFrom3500) {
    // 3500 is the first invalid reading, and SampleNone is also invalid.
    EXPECT_TRUE(IsValidSample(3499));
    EXPECT_FALSE(IsValidSample(3500));
    EXPECT_FALSE(IsValidSample(SampleNone));
}
