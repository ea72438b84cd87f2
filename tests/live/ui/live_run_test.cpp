#include "live_fixture.h"

#include "live/live_decode.h"
#include "platform/palette.h"
#include "platform/files.h"
#include "platform/ui/file_picker.h"
#include "report/live_reports.h"
#include "support/full_disk.h"
#include "support/ui/window_checks.h"
#include "tavo/panel_rules.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

int decoded(int raw) {
    return live::StandardCorrection(int16_t(raw)) + 25;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using LiveRun = LiveFixture;

TEST_F(LiveRun, ReferencePcbRunRecordsFromTheStartTemperatureToTheCheckersEnd) {
    auto w = record(LiveRole::RefPcb);
    EXPECT_EQ(w->lastStart(), live::StartResult::Started);
    EXPECT_EQ(w->windowTitle(), "Tavo Ruroderu                      *** Run Reference PCB ***");
    EXPECT_EQ(w->lblStatus->text(), "Display End!");
    const ChannelRecord& ch1 = s().Store.at(SlotMain, 1);
    // Index 6 is the first at which every channel reads 70.0 'C or more (684 -> 709): the
    // trigger step polls it once unrecorded, then again as sample 1.
    EXPECT_EQ(ch1.Samples[1], decoded(rawTemp(6)));
    EXPECT_EQ(ch1.Samples[1], 709);
    EXPECT_EQ(ch1.Samples[95], decoded(rawTemp(100))); // the peak: 2000 -> 2028
    EXPECT_EQ(ch1.Samples[95], 2028);
    EXPECT_EQ(ch1.Samples[194], decoded(rawTemp(199)));
    EXPECT_EQ(ch1.Samples[195], SampleNone); // "E" at index 200 recorded nothing
    EXPECT_EQ(s().Store.at(SlotMain, 7).Samples[1], 1724);
    EXPECT_EQ(s().Store.at(SlotMain, 8).Samples[194], 1724);
    EXPECT_EQ(s().Device.IntTempSeries[1], 250);
    EXPECT_EQ(s().ProfileMaxIntTemp, 250);
    EXPECT_EQ(s().Device.ChannelSum[7], 1724 * 194);
    EXPECT_EQ(s().Device.ChannelAverage[7], 1724);
    EXPECT_EQ(s().Graph.ChannelMaxTemp[1], 2028);
    EXPECT_FLOAT_EQ(s().Graph.ChannelMaxTime[1], 94 * 0.5f);
    EXPECT_TRUE(s().Live.LiveRecordingStarted);
    EXPECT_EQ(sim.programmed().starts, 1);
    EXPECT_GE(sim.framesWith('E'), 1);
    EXPECT_EQ(s().ProfileBatteryMv, 3600);
    EXPECT_EQ(s().Options.SampleTimeIdx, 2);
    EXPECT_EQ(s().Options.SampleCountIdx, 5);
    // The whole record at the checker's settings (500 samples at 0.5 s), not at those the
    // window opened with (8000 at 0.1 s).
    EXPECT_EQ(w->txtRealRunTime->text(), "250");
    // Any view other than the Tavo ones: nothing saved, the window stays open.
    EXPECT_FALSE(w->closed());
    EXPECT_TRUE(messages().empty()) << messages().front().toStdString();
}

TEST_F(LiveRun, SavedRunWritesTheDataFileAndTheTestResultsReport) {
    s().Options.PcbModel = 2;
    s().Options.ChannelMask = QStringLiteral("11111111");
    s().PcbTempChannelCount = 8;
    setProfile(12, 250, 3600, false); // trigger at index 6: six samples
    s().SlotFileRecords = 3;          // a shorter file opened before the run
    auto w = record(LiveRole::RefPcb, "Board1 test");
    ASSERT_EQ(w->sscmdSave_Click(), live::SaveResult::Saved);
    const QString data = files::join(w->picker->folder(), "Board1_K48HX_PCB_Ref_240315_1425.qpx");
    EXPECT_EQ(s().Live.LastSavedFile, data);
    EXPECT_EQ(s().SlotFileName[SlotMain], data);
    // A later Save rewrites all eight records of the run's own file.
    EXPECT_EQ(s().SlotFileRecords, 8);
    EXPECT_TRUE(s().ProfileLoaded);
    EXPECT_EQ(w->lblStatus->text(), "Save End!");
    EXPECT_EQ(s().Options.DataDir.trimmed(), w->picker->folder());

    // The data file holds the eight recorded channels as the store does.
    const QByteArray bytes = readAll(data);
    ASSERT_EQ(bytes.size(), 8 * ChannelRecord::RecordSize);
    QByteArray expected(8 * ChannelRecord::RecordSize, 0);
    for (int c = 1; c <= 8; ++c)
        encodeChannel(s().Store.at(SlotMain, c), {reinterpret_cast<uint8_t*>(expected.data()) +
                                                      size_t(c - 1) * ChannelRecord::RecordSize,
                                                  size_t(ChannelRecord::RecordSize)});
    EXPECT_EQ(bytes, expected);

    // The report: header, then one row per recorded sample.
    const QByteArray report =
        readAll(QDir(ts.dir.path()).filePath("VORDANEX_QRX/Board1_K48HX_PCB_Ref_240315_1425.txt"));
    ASSERT_FALSE(report.isEmpty());
    EXPECT_TRUE(report.startsWith("\t*** QLN-K48HX Test Results ***\r\n"
                                  "Checked at \t2024-03-15  14:25:30\r\n"));
    EXPECT_TRUE(report.contains("Sampling Time(sec): \t0.5\r\nTotal Samples: \t500\r\n"
                                "Highest Int Temp('C):\t25.0\r\nBattery Volt(V): \t3.6\r\n"));
    QByteArray rows = "Sample\tSec\tCh1\tCh2\tCh3\tCh4\tCh5\tCh6\tCh7\tCh8\r\n";
    for (int s = 1; s <= 6; ++s) {
        const int v = decoded(rawTemp(s + 5));
        const QByteArray t = QByteArray::number(v / 10) + "." + QByteArray::number(v % 10);
        rows += QByteArray::number(s) + "\t" + QByteArray::number((s - 1) * 0.5, 'f', 1);
        for (int c = 1; c <= 6; ++c)
            rows += "\t" + t;
        rows += "\t" + t + "\t" + t + "\r\n"; // a K48HX has no acceleration channels
    }
    EXPECT_TRUE(report.endsWith(rows)) << report.right(400).toStdString();
}

TEST_F(LiveRun, TavoRunWritesTheSampleTableWithTheRunsColumns) {
    setProfile(12);
    auto w = record(LiveRole::RefTavo, "BOARD7.qpx");
    EXPECT_EQ(w->windowTitle(), "Tavo Ruroderu                      *** Run Reference Tavo ***");
    // No Tavo view: the table carries the base alone.
    const QString path = QDir(ts.dir.path()).filePath("VORDANEX/BOARD7.txt");
    const QByteArray table = readAll(path);
    ASSERT_FALSE(table.isEmpty());
    EXPECT_EQ(table, live_reports::FormatSampleTable(
                         s().Store[SlotMain], live_reports::SampleTableLayoutForTavoRun(0, 8), 6));
    EXPECT_TRUE(table.startsWith("6         0030      \r\n0709      0709      "));
}

TEST_F(LiveRun, RunTimeEndsTheRecording) {
    auto w = std::make_unique<frmRealDisplay>(s());
    w->txtFileName->setText("A");
    w->show();
    w->sscmdStart_Click();
    w->txtRealRunTime->setText("5"); // ten samples at 0.5 s
    QTest::keyClick(w->txtRealRunTime, Qt::Key_Return);
    waitFor([&] { return s().Live.LiveRunEnded && !w->Timer2.isActive(); });
    EXPECT_EQ(s().Store.at(SlotMain, 1).Samples[10], decoded(rawTemp(15)));
    EXPECT_EQ(s().Store.at(SlotMain, 1).Samples[11], SampleNone);
    EXPECT_EQ(w->ProgressBar1->value(), 20); // ten samples of 500: the share it filled
    EXPECT_EQ(w->lblStatus->text(), "Display End! (run time reached)");
}

// ---- faults ---------------------------------------------------------------------------------

TEST_F(LiveRun, HighInternalTemperatureOnTheFirstPollRefusesTheRun) {
    setProfile(kLength, 612);
    auto w = record(LiveRole::RefPcb);
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().front(), "Internal Temp 61.2 'C");
    EXPECT_EQ(ts.dialogs->messages().front().title, "Internal Temperature High");
    EXPECT_FALSE(s().Live.LiveRecordingStarted);
    EXPECT_FALSE(s().ProfileLoaded);
    EXPECT_EQ(s().Store.at(SlotMain, 1).Samples[1], SampleNone);
    EXPECT_GE(sim.framesWith('E'), 1);
}

TEST_F(LiveRun, LowBatteryRefusesTheStart) {
    setProfile(kLength, 250, 3499);
    auto w = std::make_unique<frmRealDisplay>(s());
    w->sscmdStart_Click();
    EXPECT_EQ(w->lastStart(), live::StartResult::LowBattery);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "Battery Voltage 3.5 V");
    EXPECT_FALSE(link().isOpen());
    EXPECT_EQ(sim.programmed().starts, 0);
}

TEST_F(LiveRun, CodesOutsideTheTablesRefuseTheStart) {
    CheckerSim::Run r = sim.run();
    r.sampleCode = 7;
    sim.setRun(r);
    auto w = std::make_unique<frmRealDisplay>(s());
    w->sscmdStart_Click();
    EXPECT_EQ(w->lastStart(), live::StartResult::BadCodes);
    ASSERT_EQ(messages().size(), 1u);
    // The refusal says what the checker answered and what the program takes.
    EXPECT_EQ(messages()[0], "Sampling Time or Total Samples of the checker is out of range !\n"
                             "The checker answered sampling code 7 and record-length code 5; "
                             "allowed: 0 to 6 and 0 to 5.");
    EXPECT_EQ(s().Options.SampleTimeIdx, 0); // never stored
    EXPECT_EQ(sim.programmed().starts, 0);
}

TEST_F(LiveRun, SilentCheckerAtStartGivesUpWithAMessage) {
    sim.setFault('v', {CheckerSim::FaultKind::Silence, -1});
    auto w = std::make_unique<frmRealDisplay>(s());
    w->sscmdStart_Click();
    EXPECT_EQ(w->lastStart(), live::StartResult::NoAnswer);
    ASSERT_EQ(messages().size(), 1u);
    // What to check follows: the checker switched on, its cable, the port it is on.
    EXPECT_EQ(messages()[0], "No reply from the checker !\n\n" + silentCheckerHint());
    EXPECT_FALSE(link().isOpen());
}

TEST_F(LiveRun, CloseDuringStartEndsSilently) {
    sim.setFault('s', {CheckerSim::FaultKind::Silence, -1});
    auto w = openWindow();
    whileWaiting(
        *w, [] { return true; }, [&] { w->sscmdCancel_Click(); });
    w->sscmdStart_Click();
    EXPECT_EQ(w->lastStart(), live::StartResult::Abandoned);
    EXPECT_TRUE(w->closed());
    EXPECT_TRUE(messages().empty());
    EXPECT_FALSE(link().isOpen());
}

TEST_F(LiveRun, SilentCheckerDuringTheRunEndsIt) {
    sim.setFault('Q', {CheckerSim::FaultKind::Silence, -1, 20, 20});
    auto w = record(LiveRole::RefPcb);
    EXPECT_TRUE(s().Live.LiveRunEnded);
    EXPECT_FALSE(s().Live.LiveRunActive);
    EXPECT_FALSE(link().isOpen());
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().front(),
              "No reply from the checker for 1 s: the run has ended !\n\n" + silentCheckerHint());
}

TEST_F(LiveRun, StopWhileTheCheckerIsSilentAbandonsTheWait) {
    s().Live.MaxCommandCycles = 1000; // only Stop can end this wait
    s().Live.SilenceLimitMs = 3600000;
    sim.setFault('Q', {CheckerSim::FaultKind::Silence, -1, 20, 20});
    auto w = openWindow();
    // The poll waits inside the step: Stop comes from the event loop meanwhile.
    whileWaiting(
        *w, [&] { return sim.framesWith('Q') >= 28; }, [&] { w->sscmdStop_Click(); });
    w->sscmdStart_Click();
    EXPECT_TRUE(runEnded(*w));
    EXPECT_EQ(s().Live.Ending, LiveEnding::Stopped);
    EXPECT_FALSE(link().isOpen());
}

// The window system's close during a run asks as Close does; Yes ends the run the normal way and
// the window closes with it, once the run not saved has been asked about.
TEST_F(LiveRun, WindowSystemCloseDuringARunAsksThenEndsItAndCloses) {
    setProfile(200);
    auto w = openWindow();
    w->sscmdStart_Click();
    waitFor([&] { return s().Live.LiveRecordingStarted; });
    ts.dialogs->answerMessage(dlg::Answer::Yes);
    ts.dialogs->answerMessage(dlg::Answer::No); // not saved: let go
    w->close();
    EXPECT_FALSE(w->closed()); // the run first ends
    EXPECT_TRUE(runEnded(*w));
    EXPECT_TRUE(w->closed());
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(link().isOpen());
    EXPECT_FALSE(sim.programmed().running);
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[0], "A run is recording. Stop the run?");
    EXPECT_TRUE(messages()[1].startsWith("The run has not been saved."));
}

TEST_F(LiveRun, NakAndBadChecksumRepliesAreAskedAgain) {
    setProfile(20);
    sim.setFault('Q', {CheckerSim::FaultKind::Nak, 2, 20, 8});
    auto w = record(LiveRole::RefPcb);
    EXPECT_EQ(s().Store.at(SlotMain, 1).Samples[14], decoded(rawTemp(19)));
    EXPECT_TRUE(messages().empty());
}

TEST_F(LiveRun, EarlyEndFromTheCheckerEndsTheRunAndKeepsTheSamples) {
    sim.setFault('Q', {CheckerSim::FaultKind::EndRun, 1, 20, 20});
    auto w = record(LiveRole::RefPcb);
    // Polls 0..19 answered: indexes 6..18 recorded (13 samples), then "E".
    EXPECT_EQ(s().Store.at(SlotMain, 1).Samples[13], decoded(rawTemp(18)));
    EXPECT_EQ(s().Store.at(SlotMain, 1).Samples[14], SampleNone);
    EXPECT_TRUE(s().Live.LiveRunEnded);
}

// The live frame cuts its curves at the plot's edges as the profile graph does: a Z-v of 1.00 g
// through the run (the checker's top reading) lies above the plot and leaves no trace on the
// picture, where it was drawn along the picture's top edge, above the frame's top line; X-v at
// 0.57 g is drawn. RURODERU_LIVE_PNG names a file that keeps the picture for a look.
TEST_F(LiveRun, AVibrationAboveThePlotIsCutAtItsTopEdge) {
    GraphUi* g = attachGraph();
    const Rgb xv(3, 120, 201), zv(5, 121, 202);
    s().Options.CurveColor(1, 9) = RgbToRecord(xv);
    s().Options.CurveColor(1, 10) = RgbToRecord(zv);
    CheckerSim::Run r = sim.run();
    r.series[9].assign(r.series[9].size(), 174); // Z-v: 3000, 1.00 g
    sim.setRun(r);
    auto w = openWindow(LiveRole::RefPcb);
    QImage during;
    atIndex(*w, 150, [&] { during = g->picGraph->image().convertToFormat(QImage::Format_RGB32); });
    w->sscmdStart_Click();
    ASSERT_TRUE(runEnded(*w));
    ASSERT_FALSE(during.isNull());
    ASSERT_EQ(s().Store.at(SlotMain, 8).Samples[50], 3000);
    if (const QString keep = qEnvironmentVariable("RURODERU_LIVE_PNG"); !keep.isEmpty())
        during.save(keep);
    auto pixels = [&](const Rgb& c) {
        int n = 0;
        for (int y = 0; y < during.height(); ++y)
            for (int x = 0; x < during.width(); ++x)
                n += (during.pixel(x, y) & 0xffffff) == (qRgb(c.r, c.g, c.b) & 0xffffff);
        return n;
    };
    EXPECT_GT(pixels(xv), 100);
    EXPECT_EQ(pixels(zv), 0);
}

TEST_F(LiveRun, AChannelGoingOpenIsHeldThenZeroed) {
    CheckerSim::Run r = sim.run();
    for (int i = 20; i < kLength; ++i)
        r.series[3][size_t(i)] = 30; // channel 2 reads 34 from index 20 on
    sim.setRun(r);
    auto w = record(LiveRole::RefPcb);
    const ChannelRecord& ch2 = s().Store.at(SlotMain, 2);
    // Index 19 is sample 14; 20, 21 and 22 hold it, 23 zeroes the channel for good.
    EXPECT_EQ(ch2.Samples[14], decoded(rawTemp(19)));
    EXPECT_EQ(ch2.Samples[15], decoded(rawTemp(19)));
    EXPECT_EQ(ch2.Samples[17], decoded(rawTemp(19)));
    EXPECT_EQ(ch2.Samples[18], 0);
    EXPECT_EQ(ch2.Samples[100], 0);
    EXPECT_EQ(s().Live.LowReadingCount[2], 9);
    EXPECT_TRUE(s().Live.LegendOpen[2]);
    EXPECT_EQ(s().Store.at(SlotMain, 1).Samples[100], decoded(rawTemp(105)));
}

TEST_F(LiveRun, AnUnusableReplyIsPolledAgainAndGreysNothing) {
    setProfile(12);
    auto w = record(LiveRole::RefPcb); // six samples recorded; the window stays open
    LiveState& L = s().Live;
    L.LiveRunEnded = false;
    L.LiveRunActive = true;
    L.LiveRecordingStarted = true;
    L.LiveSampleCount = 6;
    L.LivePollIndex = 12;
    const QByteArray fields = "1430" + QByteArray("1000").repeated(6) + "0100" + "0100";
    // Internal temperature 0, then a reference of 3500: neither is recorded nor greys anything.
    for (const QByteArray& bad :
         {QByteArray("Q0000") + fields, QByteArray("Q02503500") + QByteArray("1000").repeated(8)})
        EXPECT_EQ(live::HandleLiveReply(s(), *w, bad), live::StepResult::Running);
    EXPECT_EQ(L.LiveSampleCount, 6);
    EXPECT_EQ(L.LivePollIndex, 12);
    for (int line = 1; line <= 10; ++line)
        EXPECT_FALSE(L.LegendOpen[line]) << line;
    EXPECT_EQ(s().Store.at(SlotMain, 1).Samples[7], SampleNone);
    // The same index read well is recorded as the next sample.
    EXPECT_EQ(live::HandleLiveReply(s(), *w, QByteArray("Q0250") + fields),
              live::StepResult::Running);
    EXPECT_EQ(L.LiveSampleCount, 7);
    EXPECT_EQ(s().Store.at(SlotMain, 1).Samples[7], 1020);
}

// Every channel at 70.9 'C at index 6 (684 corrects to 709), 72.3 'C at index 7: a reading
// equal to the start temperature starts the recording, one a tenth below waits.
TEST_F(LiveRun, AReadingEqualToTheStartTemperatureStartsTheRecording) {
    struct Row {
        int startTemp, firstIndex;
    } rows[] = {{709, 6}, {710, 7}, {708, 6}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.startTemp);
        s().Options.StartMeasAirTempX10 = int16_t(r.startTemp);
        setProfile(12);
        auto w = record(LiveRole::RefPcb);
        EXPECT_EQ(s().Store.at(SlotMain, 1).Samples[1], decoded(rawTemp(r.firstIndex)));
        EXPECT_EQ(s().Store.at(SlotMain, 1).Samples[12 - r.firstIndex + 1], SampleNone);
    }
}

// A corrected reading of 51 is a live channel, 50 an open one (held at the channel's previous
// value): "Q" 47 corrects to 51 and 46 to 50; "q" 57 to 51 and 56 to 50.
TEST_F(LiveRun, ACorrectedReadingOf51IsLiveAnd50IsOpen) {
    struct Row {
        char letter;
        int raw;
        bool live;
        int stored;  // when live
        int trigger; // first recorded index: "q" corrects 684 to 682 and starts at 712 -> 706
    } rows[] = {{'Q', 47, true, 76, 6},
                {'Q', 46, false, 0, 6},
                {'q', 57, true, 51, 8},
                {'q', 56, false, 0, 8}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(1, r.letter) + std::to_string(r.raw));
        setProfile(24);
        CheckerSim::Run run = sim.run();
        run.series[3][20] = r.raw; // channel 2 at index 20
        sim.setRun(run);
        sim.setLive(r.letter, 24);
        auto w = record(LiveRole::RefPcb);
        const ChannelRecord& ch2 = s().Store.at(SlotMain, 2);
        const int n = 20 - r.trigger + 1;
        EXPECT_EQ(ch2.Samples[n], r.live ? r.stored : ch2.Samples[n - 1]);
        EXPECT_NE(ch2.Samples[n - 1], 0);
        EXPECT_EQ(s().Live.LegendOpen[2], false); // one low reading greys nothing
    }
}

TEST_F(LiveRun, LastTemperatureChannelDisabledStillStartsAndSaves) {
    CheckerSim::Run r = sim.run();
    r.mask = "11111011"; // channel 6, the last temperature channel of a K42HXZ, is off
    sim.setRun(r);
    setProfile(12);
    r = sim.run();
    r.mask = "11111011";
    sim.setRun(r);
    auto w = record(LiveRole::RefPcb, "B6");
    EXPECT_TRUE(s().Live.LiveRecordingStarted);
    EXPECT_EQ(s().Store.at(SlotMain, 1).Samples[1], 709);
    EXPECT_EQ(w->sscmdSave_Click(), live::SaveResult::Saved);
}

// With the name box's "*.qpx" placeholder, Save with nothing recorded once said "File is not
// found !" under "File Open Error": there is no run to save, whatever the name.
TEST_F(LiveRun, SaveOfARunThatNeverStartedSaysSo) {
    auto w = std::make_unique<frmRealDisplay>(s());
    for (const char* name : {"X", "*.qpx"}) {
        SCOPED_TRACE(name);
        ts.dialogs->clear();
        w->txtFileName->setText(name);
        EXPECT_EQ(w->sscmdSave_Click(), live::SaveResult::NotRecorded);
        const std::vector<dlg::Message> m = ts.dialogs->messages();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].text, "No data was recorded !");
        EXPECT_EQ(m[0].title, "File Save");
        EXPECT_EQ(ts.dialogs->asked().size(), 1u); // no name asked for
    }
}

// Closing the window on a full disk once said "Cannot write the settings: ..." without the file;
// it names options.cfg as every other save of the settings does, and the file stays as it was.
TEST_F(LiveRun, CloseOnAFullDiskNamesTheSettingsFile) {
    ASSERT_TRUE(WriteSettingsFile(s()));
    const QByteArray before = ts.readFile("options.cfg");
    auto w = std::make_unique<frmRealDisplay>(s());
    w->txtRealRunTime->setText("600");
    {
        FileSizeLimit full(1000);
        w->sscmdCancel_Click();
    }
    EXPECT_TRUE(w->closed());
    const auto m = ts.dialogs->messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "options.cfg could not be written: file too large");
    EXPECT_EQ(m[0].title, "File Save");
    EXPECT_EQ(ts.readFile("options.cfg"), before);
}

TEST_F(LiveRun, CloseStoresARunTimeThatDoesNotFitClamped) {
    auto w = std::make_unique<frmRealDisplay>(s());
    w->txtRealRunTime->setText("80000");
    w->sscmdCancel_Click();
    EXPECT_TRUE(w->closed());
    EXPECT_EQ(s().Options.FullRunTime, 32767);
    EXPECT_TRUE(QFileInfo::exists(ts.path("options.cfg")));
}

// ---- the window -------------------------------------------------------------------------------

TEST_F(LiveRun, LoadListsTheRolesFilesAndProposesTheirBase) {
    const QString folder = ts.dir.path();
    files::writeFileAtomically(files::join(folder, "ABC_K42HXZ_PCB_Ref_200101_1200.qpx"), "x");
    files::writeFileAtomically(files::join(folder, "ABC_K42HXZ_Tavo_200101_1300.qpx"), "x");
    {
        frmRealDisplay w(s());
        ASSERT_EQ(w.File1->count(), 1);
        EXPECT_EQ(w.txtFileName->text(), "ABC.qpx");
        EXPECT_EQ(w.lblStatus->text(), "Ready");
        EXPECT_FALSE(w.lblSValue[6]->isHidden() && w.lblSValue[8]->isHidden());
        EXPECT_TRUE(w.lblSValue[6]->isHidden()); // K42HXZ: S1..S6, X-v, Z-v
        EXPECT_FALSE(w.lblSValue[9]->isHidden());
    }
    s().Tavo.TavoMode = true;
    s().Tavo.CurTavoRole = true;
    s().Tavo.Labels.lblTavoFileName[0] = "XYZ_K42HXZ_PCB_Ref_200101_1200.qpx";
    frmRealDisplay w(s());
    EXPECT_EQ(w.role(), LiveRole::CurTavo);
    EXPECT_EQ(w.File1->count(), 0);
    EXPECT_EQ(w.txtFileName->text(), "*.qpx          ");
}

TEST_F(LiveRun, DriveListHoldsEveryDriveWithTheDataFoldersChosen) {
    frmRealDisplay w(s());
    EXPECT_TRUE(ListsTheDrives(*w.Drive1, ts.dir.path(), [&] { return w.picker->folder(); }));
}

TEST_F(LiveRun, RunTimeShownFromTheRecordLength) {
    struct Row {
        int sampling, count, stored;
        const char* shown;
        int kept;
    } rows[] = {{0, 0, 0, "800", 800},
                {0, 0, 300, "300", 300},
                {0, 0, 1000, "800", 800},
                {6, 0, 0, "80000", 0}};
    for (const Row& r : rows) {
        s().Options.SampleTimeIdx = int16_t(r.sampling);
        s().Options.SampleCountIdx = int16_t(r.count);
        s().Options.FullRunTime = int16_t(r.stored);
        frmRealDisplay w(s());
        EXPECT_EQ(w.txtRealRunTime->text(), r.shown);
        EXPECT_EQ(s().Options.FullRunTime, r.kept);
    }
}

// The window proposes the run time Close stored (an earlier run's 10 s) while it is shorter than
// the whole record, and says so beside the box; the note follows the run time the user types.
TEST_F(LiveRun, ARunTimeShorterThanTheWholeRecordIsSaidToBeBesideTheBox) {
    s().Options.SampleTimeIdx = 2;  // 0.5 s
    s().Options.SampleCountIdx = 0; // 8000 samples: 4000 s
    s().Options.FullRunTime = 10;
    frmRealDisplay w(s());
    w.show();
    EXPECT_EQ(w.txtRealRunTime->text(), "10");
    EXPECT_EQ(w.lblRunTimeNote->text(), "Shorter than the whole record (4000 s)");
    EXPECT_TRUE(w.lblRunTimeNote->isVisible());
    EXPECT_TRUE(ReadsCleanly(w));
    for (const auto& [typed, note] :
         {std::pair{"4000", ""}, {"250", "Shorter than the whole record (4000 s)"}, {"", ""}}) {
        w.txtRealRunTime->setFocus();
        w.txtRealRunTime->selectAll();
        QTest::keyClick(w.txtRealRunTime, Qt::Key_Delete);
        QTest::keyClicks(w.txtRealRunTime, QString::fromLatin1(typed));
        QTest::keyClick(w.txtRealRunTime, Qt::Key_Return);
        EXPECT_EQ(w.lblRunTimeNote->text(), QString::fromLatin1(note)) << typed;
    }
    s().Options.FullRunTime = 0;
    frmRealDisplay whole(s());
    EXPECT_EQ(whole.txtRealRunTime->text(), "4000");
    EXPECT_TRUE(whole.lblRunTimeNote->text().isEmpty());

    // Start reads the checker's own record: 500 samples at 0.5 s.
    s().Options.FullRunTime = 100;
    auto run = std::make_unique<frmRealDisplay>(s());
    run->txtFileName->setText("A");
    run->show();
    EXPECT_EQ(run->lblRunTimeNote->text(), "Shorter than the whole record (4000 s)");
    run->sscmdStart_Click();
    EXPECT_EQ(run->lblRunTimeNote->text(), "Shorter than the whole record (250 s)");
    waitFor([&] { return s().Live.LiveRunEnded && !run->Timer2.isActive(); });
}

// The file list answered a click alone, and "*.qpx" proposed for an empty list took typing
// after it ("*.qpxBoard1"). Enter on a file, or a double-click on it, gives its name as a click
// does; a click into the proposal gives it up to the typing.
TEST_F(LiveRun, EnterOrADoubleClickOnAFileGivesItsNameAndTheProposalGivesWayToTyping) {
    const QString folder = ts.dir.path();
    for (const char* name :
         {"ABC_K42HXZ_PCB_Ref_200101_1200.qpx", "DEF_K42HXZ_PCB_Ref_200101_1300.qpx",
          "GHI_K42HXZ_PCB_Ref_200101_1400.qpx"})
        files::writeFileAtomically(files::join(folder, QString::fromLatin1(name)), "x");
    {
        frmRealDisplay w(s());
        w.show();
        ASSERT_EQ(w.File1->count(), 3);
        EXPECT_EQ(w.txtFileName->text(), "ABC.qpx");
        PressEnterOn(*w.File1, 1);
        EXPECT_EQ(w.txtFileName->text(), "DEF.qpx");
        DoubleClickOn(*w.File1, 2);
        EXPECT_EQ(w.txtFileName->text(), "GHI.qpx");
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(ListNamesKeepTheirEnds(w));
    }
    s().Options.PcbModel = 2; // no K48HX run in the folder: "*.qpx" proposed
    frmRealDisplay w(s());
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.txtFileName->text(), "*.qpx");
    QTest::mouseClick(w.txtFileName, Qt::LeftButton, Qt::NoModifier,
                      w.txtFileName->rect().center());
    QApplication::processEvents();
    QTest::keyClicks(w.txtFileName, QStringLiteral("Board1"));
    EXPECT_EQ(w.txtFileName->text(), "Board1");
}

TEST(LiveNames, NamesAndStamps) {
    const QDateTime t(QDate(2020, 5, 19), QTime(14, 23, 30));
    EXPECT_EQ(live::DataFileStamp(false, 0, 0, t), "_K42HXZ_PCB_Ref_200519_1423");
    EXPECT_EQ(live::DataFileStamp(true, 1, 0, t), "_K44HXZ_Tavo_200519_1423");
    EXPECT_EQ(live::DataFileStamp(true, 3, 0, t), "");
    EXPECT_EQ(live::DefaultDataName("ABC_K42HXZ_PCB_Ref_200101_1200.qpx"), "ABC.qpx");
    EXPECT_EQ(live::DefaultDataName("A.B_C.qpx"), "A.qpx");
    EXPECT_EQ(live::DefaultDataName("_x.qpx"), ".qpx");
    EXPECT_EQ(live::LiveBaseName("Board1 test"), "Board1");
    const QDateTime u(QDate(2024, 3, 15), QTime(14, 25, 30));
    EXPECT_EQ(live::SampleTableName("BOARD7.qpx", 0, true, u),
              "BOARD7_K42HXZ_Tavo_240315_142530.txt");
    EXPECT_EQ(live::SampleTableName("BOARD7 copy", 0, false, u), "BOARD7.txt");
    EXPECT_EQ(live::SampleTableName("*.qpx", 0, true, u), "");
}

} // namespace

// ---- the after-run chain ------------------------------------------------------------------------

namespace {

using LiveChain = LiveFixture;

TEST_F(LiveChain, TavoWorkflowFromThreeRecordedRuns) {
    bool fullTavo = true;
    s().Live.Hooks.fullTavoView = [&] { return fullTavo; };
    s().Live.Hooks.tavoPwiView = [&] { return !fullTavo; };
    s().Live.Hooks.judgeChecks = [](JudgeChecks& c) {
        c.chkRefGraph = c.chkTargetGraph = c.chkTolGraph = true;
    };
    const auto& names = s().Tavo.Labels.lblTavoFileName;
    // Bands of a degree either side: a band not set (all tolerances 0) judges nothing.
    OptionsRecord& o = s().Options;
    o.TolBeforePT = o.TolPT = o.TolAfterPT = 1;
    tavo::ResetTavoLabels(s());

    // "Full Tavo": a PCB run is saved and becomes the reference PCB set.
    auto pcb = record(LiveRole::RefPcb, "BOARD1");
    EXPECT_TRUE(pcb->closed());
    EXPECT_EQ(s().SlotFileName[SlotMain],
              files::join(pcb->picker->folder(), "BOARD1_K42HXZ_PCB_Ref_240315_1425.qpx"));
    EXPECT_EQ(names[0], "BOARD1_K42HXZ_PCB_Ref_240315_1425.qpx");
    EXPECT_NE(s().Store.at(SlotRefPcb, 1).Samples[1], 0);

    // A Tavo run in the same view becomes the reference Tavo set.
    auto ref = record(LiveRole::RefTavo, "BOARD1");
    EXPECT_TRUE(ref->closed());
    EXPECT_EQ(names[1], "BOARD1_K42HXZ_Tavo_240315_1425.qpx");
    EXPECT_TRUE(QFileInfo::exists(
        QDir(ts.dir.path()).filePath("VORDANEX/BOARD1_K42HXZ_Tavo_240315_142530.txt")));

    // "Tavo PWI": the current Tavo run goes on to the prediction and the judgement. It is
    // recorded a minute later: saved in the same minute it would take the reference Tavo run's
    // name.
    fullTavo = false;
    s().clock.setFixed(QDateTime(QDate(2024, 3, 15), QTime(14, 26, 30)));
    auto cur = record(LiveRole::CurTavo, "BOARD1");
    EXPECT_EQ(cur->windowTitle(), "Tavo Ruroderu                      *** Run Current Tavo ***");
    EXPECT_TRUE(cur->closed());
    EXPECT_FALSE(names[2].isEmpty());
    EXPECT_EQ(names[3], "BOARD1_K42HXZ_PCB_240315_1426.qpx");
    EXPECT_EQ(s().SlotFileName[SlotCurPcb], names[3]);
    // The judgement ran on the new set.
    EXPECT_FALSE(s().Tavo.Labels.lblTavoOKNG[0].isEmpty());
    EXPECT_FALSE(s().Tavo.Labels.lblTavoTotalOKNG.isEmpty());
    EXPECT_TRUE(messages().empty()) << messages().front().toStdString();
}

// Says how many messages opened without waiting were still open as each message box was asked.
class OpenWhenAsked : public ScriptedDialogService {
  public:
    std::vector<int> open;
    dlg::Answer message(const dlg::Message& m, QWidget* parent) override {
        open.push_back(openMessages());
        return ScriptedDialogService::message(m, parent);
    }
};

// After a line died in the "Tavo PWI" view, the chain's "P.T Time Has Some Problems" opened over
// "Com Port 1 Error !", still open: messages come one at a time, in the order of the events, so
// the chain goes on once the run's own message has been read.
TEST_F(LiveChain, TheChainSpeaksAfterTheRunsMessagesHaveBeenRead) {
    bool fullTavo = true;
    s().Live.Hooks.fullTavoView = [&] { return fullTavo; };
    s().Live.Hooks.tavoPwiView = [&] { return !fullTavo; };
    ASSERT_TRUE(record(LiveRole::RefPcb, "BOARD1")->closed());
    ASSERT_TRUE(record(LiveRole::RefTavo, "BOARD1")->closed());
    ASSERT_TRUE(messages().empty()) << messages().front().toStdString();

    auto dialogs = std::make_shared<OpenWhenAsked>();
    ts.dialogs = dialogs;
    s().Dialogs = dialogs;
    fullTavo = false;
    s().clock.setFixed(QDateTime(QDate(2024, 3, 15), QTime(14, 26, 30)));
    // The line dies before the run reaches its peak; its message is read only once the run has
    // ended and the window has done with its loop.
    sim.setFault('Q', {CheckerSim::FaultKind::CloseLine, 1, 20, 40});
    dialogs->answerMessageWhen(dlg::Answer::Ok,
                               [&] { return s().Live.LiveRunEnded && !s().Live.LiveRunActive; });
    auto cur = record(LiveRole::CurTavo, "BOARD1");
    ASSERT_TRUE(waitFor([&] { return dialogs->openMessages() == 0 && messages().size() >= 2; }));
    const std::vector<QString> m = messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_TRUE(m[0].startsWith("Com Port 1 Error !")) << m[0].toStdString();
    EXPECT_TRUE(m[1].startsWith("P.T Time Has Some Problems !")) << m[1].toStdString();
    EXPECT_EQ(dialogs->open, std::vector<int>{0});
    // The run was saved before the chain refused it; the step names no current Tavo.
    EXPECT_FALSE(s().Live.LastSavedFile.isEmpty());
    EXPECT_TRUE(s().Tavo.Labels.lblTavoFileName[2].isEmpty());
}

TEST_F(LiveChain, CurrentTavoRunThatNeverStartedStopsAfterSaveAndStaysOpen) {
    s().Live.Hooks.tavoPwiView = [] { return true; };
    s().Options.StartMeasAirTempX10 = 3000; // never reached
    setProfile(12);
    auto w = record(LiveRole::CurTavo, "BOARD1");
    EXPECT_FALSE(w->closed());
    EXPECT_FALSE(s().Live.LiveRecordingStarted);
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().back(), "No data was recorded !");
    EXPECT_TRUE(s().Tavo.Labels.lblTavoFileName[2].isEmpty());
}

} // namespace
