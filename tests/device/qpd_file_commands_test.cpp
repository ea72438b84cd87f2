/*
 * Tests opening and saving profile data files. A run written with WriteProfileDataFile is read
 * back through qpd::OpenQpdDataFile, which takes the header into the settings, the main slot's
 * channel records and the factory fields. SaveQpdDataFile and SaveQpdDataFileAs then write the
 * loaded run out again. The fixture's TestState supplies the state, a temporary folder and
 * scripted dialogs: each open first queues the file the dialog will answer, and the tests read
 * back the messages shown. Outcome tells how each command ended.
 */
#include "device/factory_fields.h"
#include "device/qpd_file_commands.h"
#include "model/app_state.h"
#include "support/named_pipe.h"
#include "support/test_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>

using qpd::Outcome;

namespace {
// gtest builds the fixture anew for each test, so the settings, slot data and dialog history start
// fresh every time.
struct QpdFixture : ::testing::Test {
    TestState t;
    AppState& s() { return t.s(); }

    // A run of eight channels whose header carries the product texts and twelve zones.
    std::unique_ptr<ProfileSet> makeRun(int16_t firstSample = 250) {
        // Channel ch holds firstSample + ch in every sample, so with the default 250, channel 6
        // reads 256 and channel 8 reads 258.
        auto set = std::make_unique<ProfileSet>();
        for (int ch = 1; ch <= 8; ++ch)
            (*set)[ch].fillSamples(int16_t(firstSample + ch));
        ChannelRecord& h = (*set)[1];
        h.SampleTimeIdx = 4;
        h.SampleCountIdx = 2;
        h.MaxIntTempX10 = 321;
        h.BatteryMilliVolt = 2870;
        h.Customer = QStringLiteral("ACME");
        h.JobNo = QStringLiteral("J-7");
        h.BatchNo = QStringLiteral("B9");
        h.MachineNo = QStringLiteral("M2");
        h.SolderType = QStringLiteral("SAC305");
        h.LineSpeed = 85;
        h.LineLength = 3600;
        h.AddInform = QStringLiteral("line 3");
        for (int k = 1; k <= 12; ++k) {
            // The lower limits carry a fraction (101.4 for zone 1), so the tests see it kept in
            // the settings and shown as a whole number on the factory label.
            h.ZoneLowerTemp[k] = float(100 + k) + 0.4f;
            h.ZoneUpperTemp[k] = float(200 + k);
            h.ZoneLength[k] = int16_t(300 + k);
        }
        return set;
    }
    QString writeRun(const QString& name, const ProfileSet& set, int records = 8) {
        const QString path = t.path(name);
        // A records count below 8 writes a file with fewer channel records than a full run has.
        EXPECT_TRUE(WriteProfileDataFile(path, set, records).ok);
        return path;
    }
    Outcome open(const QString& path) {
        // The scripted dialog must hold its answer before the open asks for a file.
        t.dialogs->answerFile(path);
        return qpd::OpenQpdDataFile(s());
    }
};
} // namespace

TEST_F(QpdFixture, OpenTakesTheHeaderIntoTheSettingsAndTheFactoryFields) {
    auto run = makeRun();
    (*run)[3].Samples[1] = 3500; // channel 3 was not recorded
    const QString path = writeRun("old.qpd", *run);
    QString shownName, shownTime;
    s().Device.GraphHooks.setFileLabels = [&](const QString& n, const QString& tm) {
        shownName = n;
        shownTime = tm;
    };
    // Set before the open to show that the 24-zone table and the zone count come through it
    // unchanged.
    s().Options.ZoneCountMinus1 = 5;
    s().Options.ZoneLowerTemp[1] = 77;
    ASSERT_EQ(open(path), Outcome::Done);

    // The open asks for exactly one file, with the data-file filter and the program folder.
    const auto asked = t.dialogs->asked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].file.filter, "Data File(*.qpd)|*.qpd|All Files(*.*)|*.*");
    EXPECT_EQ(asked[0].file.folder, s().ProgramDir);

    const OptionsRecord& o = s().Options;
    EXPECT_EQ(o.SampleTimeIdx, 4);
    EXPECT_EQ(o.SampleCountIdx, 2);
    // Channel 3's first sample of 3500 clears its digit in the mask.
    EXPECT_EQ(o.ChannelMask.text(), "11011111");
    EXPECT_EQ(o.Customer.trimmed(), "ACME");
    EXPECT_EQ(o.LineSpeed, 85);
    EXPECT_EQ(o.Zone12LowerTemp[1], 101.4f);
    EXPECT_EQ(o.Zone12Length[12], 312);
    EXPECT_EQ(o.ZoneLowerTemp[1], 77.0f); // the 24-zone table and count stay
    EXPECT_EQ(o.ZoneCountMinus1, 5);
    EXPECT_EQ(o.SolderType.trimmed(), ""); // the solder type is not taken
    EXPECT_EQ(o.DataDir.trimmed(), QFileInfo(path).absolutePath());
    EXPECT_EQ(s().SlotFileName[1], path);
    // Sample-count code 2 gives 4000 samples; an out-of-range code read as 0 gives 8000, as the
    // test below shows.
    EXPECT_EQ(s().ProfileSampleCount, 4000);
    EXPECT_EQ(s().ProfileMaxIntTemp, 321);
    EXPECT_EQ(s().ProfileBatteryMv, 2870);
    EXPECT_TRUE(s().ProfileLoaded);
    EXPECT_EQ(s().Store.at(SlotMain, 1).ChannelMask.text(), "11011111");
    EXPECT_EQ(s().Store.at(SlotMain, 8).Samples[2], 258);
    EXPECT_EQ(shownName, path);
    EXPECT_EQ(shownTime.size(), 20); // "yyyy-mm-dd  hh:mm:ss"

    const FactoryFields& f = s().Device.Factory;
    EXPECT_EQ(f.lblSampleTime, "2s");
    EXPECT_EQ(f.lblTotalSamples, "4000");
    // The factory channel boxes count from 0, so index 2 is channel 3.
    EXPECT_FALSE(f.sschkChannel[2]);
    EXPECT_TRUE(f.sschkChannel[7]);
    EXPECT_EQ(f.lblCustomer, "ACME");
    EXPECT_EQ(f.lblLineSpeed, "85");
    EXPECT_EQ(f.lblLineLength, "3600");
    EXPECT_EQ(f.txtAddInform, "line 3");
    // The zone labels count from 0 too, and 101.4 shows as 101.
    EXPECT_EQ(f.lblLower[0], "101");
    EXPECT_EQ(f.lblUpper[11], "212");
    EXPECT_EQ(f.lblLength[11], "312");
}

TEST_F(QpdFixture, OnlyAFirstSampleOfExactly3500MarksAChannelOff) {
    // Only channel 1 gets exactly 3500; channels 2 to 5 get values next to it, or 0 and 4095, and
    // they all stay on.
    const int16_t firsts[] = {3500, 0, 3499, 3501, 4095};
    auto run = makeRun();
    for (int ch = 1; ch <= 5; ++ch)
        (*run)[ch].Samples[1] = firsts[ch - 1];
    ASSERT_EQ(open(writeRun("m.qpd", *run)), Outcome::Done);
    EXPECT_EQ(s().Options.ChannelMask.text(), "01111111");
}

TEST_F(QpdFixture, LineSpeedZeroBecomes100InSettingsAndRecord) {
    auto run = makeRun();
    (*run)[1].LineSpeed = 0;
    ASSERT_EQ(open(writeRun("z.qpd", *run)), Outcome::Done);
    EXPECT_EQ(s().Options.LineSpeed, 100);
    EXPECT_EQ(s().Store.at(SlotMain, 1).LineSpeed, 100);
    EXPECT_EQ(s().Device.Factory.lblLineSpeed, "100");
}

TEST_F(QpdFixture, HeaderCodesOutsideTheTablesAreTakenAsZero) {
    auto run = makeRun();
    (*run)[1].SampleTimeIdx = 9;
    (*run)[1].SampleCountIdx = -3;
    ASSERT_EQ(open(writeRun("codes.qpd", *run)), Outcome::Done);
    EXPECT_EQ(s().Options.SampleTimeIdx, 0);
    EXPECT_EQ(s().Options.SampleCountIdx, 0);
    EXPECT_EQ(s().Device.Factory.lblSampleTime, "0.1s");
    EXPECT_EQ(s().ProfileSampleCount, 8000);
}

TEST_F(QpdFixture, CancelOrAnUnreadableFileLeavesSlotOneAlone) {
    s().Store.at(SlotMain, 2).fillSamples(777);
    // An empty answer stands for the dialog being cancelled.
    t.dialogs->answerFile(QString());
    EXPECT_EQ(qpd::OpenQpdDataFile(s()), Outcome::Cancelled);

    t.writeFile("short.qpd", QByteArray(100, 'x')); // not one whole record
    EXPECT_EQ(open(t.path("short.qpd")), Outcome::Failed);
    EXPECT_EQ(open(t.path("missing.qpd")), Outcome::Failed);
    // None of the failed opens touches the main slot, its file name or the factory fields.
    EXPECT_EQ(s().Store.at(SlotMain, 2).Samples[1], 777);
    EXPECT_TRUE(s().SlotFileName[1].isEmpty());
    EXPECT_FALSE(s().Device.Factory.Loaded);
    const auto m = t.dialogs->messages();
    ASSERT_EQ(m.size(), 2u);
    // The short file is there: it is said to hold no whole record, not to be missing.
    EXPECT_EQ(m[0].text, "Data file is incomplete !\nIt holds 0 of 8 channels; nothing is loaded.");
    EXPECT_EQ(m[0].title, "File Open Error");
    EXPECT_EQ(m[1].text, "File is not found !");
    EXPECT_EQ(m[1].title, "File Open Error");

    // A named pipe is never opened (the open would wait for a writer): it is said to be one.
    t.dialogs->clear();
    NamedPipe pipe(t.path("pipe.qpd"));
    ASSERT_TRUE(pipe.made());
    EXPECT_EQ(open(t.path("pipe.qpd")), Outcome::Failed);
    ASSERT_EQ(t.dialogs->messages().size(), 1u);
    // The message names the path with native separators.
    EXPECT_EQ(t.dialogs->messages()[0].text,
              QDir::toNativeSeparators(t.path("pipe.qpd")) + " is a named pipe, not a file !");
    EXPECT_FALSE(pipe.readerWaited());
    EXPECT_TRUE(s().SlotFileName[1].isEmpty());
}

TEST_F(QpdFixture, ChannelsBeyondAShortFileHoldNoSamples) {
    // Channel 7 is filled beforehand, so its SampleNone after the open shows that its old samples
    // were cleared.
    s().Store.at(SlotMain, 7).fillSamples(777);
    auto run = makeRun();
    // Only six records are written, so channels 7 and 8 have no data in the file.
    ASSERT_EQ(open(writeRun("six.qpd", *run, 6)), Outcome::Done);
    EXPECT_EQ(s().Store.at(SlotMain, 6).Samples[1], 256);
    EXPECT_EQ(s().Store.at(SlotMain, 7).Samples[1], SampleNone);
}

TEST_F(QpdFixture, SaveWithoutAFileSaysSoWithItsTitle) {
    // Nothing has been opened, so both saves stop with NoFile, and each says so under its own
    // title.
    EXPECT_EQ(qpd::SaveQpdDataFile(s()), Outcome::NoFile);
    EXPECT_EQ(qpd::SaveQpdDataFileAs(s()), Outcome::NoFile);
    const auto m = t.dialogs->messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].text, "No loaded data files !");
    EXPECT_EQ(m[0].title, "File Save");
    EXPECT_EQ(m[0].icon, dlg::Icon::Exclamation);
    EXPECT_EQ(m[1].title, "File Save As");
}

TEST_F(QpdFixture, SaveWritesEightRecordsAndNeverKeepsAnOlderLongerFile) {
    auto run = makeRun();
    const QString path = writeRun("cur.qpd", *run);
    QFile grow(path);
    ASSERT_TRUE(grow.open(QIODevice::Append));
    // Two records' worth of filler make the file ten records long; the save has to bring it back
    // to eight.
    grow.write(QByteArray(ChannelRecord::RecordSize * 2, 'x')); // records of a longer run
    grow.close();
    ASSERT_EQ(open(path), Outcome::Done);
    EXPECT_EQ(qpd::SaveQpdDataFile(s()), Outcome::Done);
    EXPECT_EQ(QFileInfo(path).size(), 8 * ChannelRecord::RecordSize);
}

TEST_F(QpdFixture, SaveAsKeepsTheCurrentFile) {
    const QString path = writeRun("cur.qpd", *makeRun());
    ASSERT_EQ(open(path), Outcome::Done);
    const QString copy = t.path("copy.qpd");
    // Save As takes its target from the dialog, while the slot keeps naming the file that was
    // opened.
    t.dialogs->answerFile(copy);
    EXPECT_EQ(qpd::SaveQpdDataFileAs(s()), Outcome::Done);
    EXPECT_EQ(QFileInfo(copy).size(), 8 * ChannelRecord::RecordSize);
    EXPECT_EQ(s().SlotFileName[1], path);

    // A save that cannot be made is said so.
    t.dialogs->answerFile(t.path("no/such/folder/x.qpd"));
    EXPECT_EQ(qpd::SaveQpdDataFileAs(s()), Outcome::Failed);
    EXPECT_EQ(t.dialogs->messages().back().text,
              "x.qpd could not be written: no such file or directory");
}
