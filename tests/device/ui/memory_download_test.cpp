#include "device/download_decode.h"
#include "device/factory_fields.h"
#include "device/memory_download.h"
#include "device/serial_protocol.h"
#include "device/ui/serial_port.h"
#include "graph/legend_format.h"
#include "link_fixture.h"
#include "platform/files.h"

using Fault = CheckerSim::Fault;
using FK = CheckerSim::FaultKind;
using Result = MemoryDownload::Result;
using Legend = GraphWindowHooks::Legend;

namespace {

// A 512-sample run (record-length code 5, 64 blocks) whose decoded values are worked out by hand:
//   internal temperature: 700 then 600 (compressed 639, 586), ends at sample 301;
//   reference: 1000 throughout (compressed 930);
//   so every channel value v > 5.0 degrees after correction becomes
//   586 x 1.05 + v - 930 x 0.95 = v - 268.2, taken to the nearest.
//   ch1 2000 -> 2003 -> 1735 everywhere (past sample 300 too: the last internal temperature
//       carries on, it is not replaced by 4095);
//   ch2 3500 at once: not connected;
//   ch3 40 -> 44, uncompensated, for samples 1..10, then the end marker 0 at 11;
//   ch4 off in the mask;
//   ch5 549 / 1500 alternating -> 553 / 1495 -> 285 / 1227, average 756;
//   ch6 1000 -> 995 -> 727 up to 503, raw 3600 at 504, copied into 505 by the last-block rule;
//   ch7 2700 -> 2706 -> 2438; ch8 3499 -> 3493 -> 3225.
CheckerSim::Run handRun(int channels) {
    CheckerSim::Run r;
    r.sampleCode = 3;
    r.countCode = 5;
    r.mask = channels == 8 ? "11101111" : "111011";
    r.intTemp = 312;
    r.battery = 2950;
    r.series[0].push_back(700);
    r.series[0].insert(r.series[0].end(), 299, 600);
    r.series[0].push_back(0);
    r.series[1].assign(512, 1000);
    r.series[2].assign(512, 2000);
    r.series[3].assign(512, 3500);
    r.series[4].assign(10, 40);
    r.series[4].push_back(0);
    r.series[5].assign(512, 1234); // never asked for
    for (int n = 0; n < 512; ++n)
        r.series[6].push_back(n % 2 ? 1500 : 549);
    r.series[7].assign(503, 1000);
    r.series[7].push_back(3600);
    r.series[8].assign(512, 2700);
    r.series[9].assign(512, 3499);
    return r;
}

struct Expect {
    int first = SampleNone; // value of samples 1..until
    int until = 0;
    int average = 0;
    std::vector<std::pair<int, int>> at; // further (sample, value)
};

std::array<Expect, 9> handExpect() {
    std::array<Expect, 9> e;
    e[1] = {1735, 512, 1735, {}};
    e[2] = {3500, 1, 0, {{2, SampleNone}}};
    e[3] = {44, 10, 44, {{11, 0}, {12, SampleNone}}};
    e[4] = {SampleNone, 8008, 0, {}};
    e[5] = {SampleNone, 0, 756, {{1, 285}, {2, 1227}, {511, 285}, {512, 1227}}};
    e[6] = {727, 503, 727, {{504, 3600}, {505, 3600}, {506, SampleNone}}};
    e[7] = {2438, 512, 2438, {{513, SampleNone}}};
    e[8] = {3225, 512, 3225, {}};
    return e;
}

void expectChannel(const ChannelRecord& r, const Expect& e, int ch) {
    for (int n = 1; n <= e.until; ++n)
        if (r.Samples[n] != e.first) {
            ADD_FAILURE() << "channel " << ch << " sample " << n << " is " << r.Samples[n];
            return;
        }
    for (auto [n, v] : e.at)
        EXPECT_EQ(r.Samples[n], v) << "channel " << ch << " sample " << n;
}

} // namespace

// On the clock the tests control, so that every count of frames is what the program does and
// never what a busy machine made of a time-out.
class MemoryDownloadTest : public LinkFixture {
  protected:
    void SetUp() override {
        LinkFixture::SetUp();
        clock = &useManualClock();
        folder = ts.path(QStringLiteral("data"));
        QDir().mkpath(folder);
        setModel(ModelK48HX);
        d().GraphHooks.setLegend = [this](int box, Legend look, int32_t pen) {
            legends.emplace_back(box, look, pen);
        };
        d().GraphHooks.setFileLabels = [this](const QString& name, const QString& time) {
            fileLabels = {name, time};
        };
    }
    void setModel(int model) {
        s().Options.PcbModel = int16_t(model);
        s().PcbChannelCount = int16_t(DeviceModelTable(model).channelCount);
    }
    Result download(const QString& name = QStringLiteral("run7")) {
        MemoryDownload dl(s());
        dl.onProgress = [this](float p, const QString& st) {
            lastBar = p;
            statuses.push_back(st);
        };
        return dl.run(folder, name);
    }
    // Slot 1 and the file labels as a failed download must leave them.
    void markSlotOne() {
        s().Store[SlotMain][1].fillSamples(1111);
        s().SlotFileName[1] = QStringLiteral("old.qpx");
    }
    void expectSlotOneUntouched() {
        EXPECT_EQ(s().Store[SlotMain][1].Samples[1], 1111);
        EXPECT_EQ(s().Store[SlotMain][1].Samples[8008], 1111);
        EXPECT_EQ(s().SlotFileName[1], "old.qpx");
        EXPECT_TRUE(fileLabels.isEmpty());
        EXPECT_FALSE(s().ProfileLoaded);
    }

    QString folder;
    float lastBar = -1;
    QStringList statuses;
    QStringList fileLabels;
    std::vector<std::tuple<int, Legend, int32_t>> legends;
    ManualClock* clock = nullptr;
};

class ModelDownload : public MemoryDownloadTest, public ::testing::WithParamInterface<int> {};

TEST_P(ModelDownload, CompleteDownloadMatchesHandWorkedValues) {
    const int model = GetParam();
    setModel(model);
    const int N = DeviceModelTable(model).channelCount;
    sim.setRun(handRun(N));
    s().Options.CurveColor(1, 1) = 0x123456;

    ASSERT_EQ(download(QStringLiteral("run7.old.qpx")), Result::Done);
    const QString path = files::join(folder, QStringLiteral("run7.qpx"));

    // The file holds exactly N records, decoded as worked out above.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.size(), qint64(N) * ChannelRecord::RecordSize);
    f.close();
    auto fromFile = std::make_unique<ProfileSet>();
    ASSERT_TRUE(ReadProfileDataFile(path, *fromFile, N).ok);
    const auto e = handExpect();
    for (int ch = 1; ch <= N; ++ch) {
        expectChannel((*fromFile)[ch], e[size_t(ch)], ch);
        EXPECT_EQ((*fromFile)[ch].Samples.begin()[0], s().Store[SlotMain][ch].Samples[1]);
        EXPECT_EQ(d().ChannelAverage[ch], e[size_t(ch)].average) << ch;
    }
    EXPECT_TRUE((*fromFile)[1] == s().Store[SlotMain][1]);

    // Header of record 1 and the rest of the program's view of the run.
    const ChannelRecord& h = (*fromFile)[1];
    EXPECT_EQ(h.SampleTimeIdx, 3);
    EXPECT_EQ(h.SampleCountIdx, 5);
    const QString mask = N == 8 ? QStringLiteral("11101111") : QStringLiteral("111011  ");
    EXPECT_EQ(h.ChannelMask.text(), mask);
    EXPECT_EQ(h.MaxIntTempX10, 639);
    EXPECT_EQ(h.BatteryMilliVolt, 2950);
    EXPECT_EQ(s().Options.ChannelMask.text(), mask);
    EXPECT_EQ(s().Options.SampleTimeIdx, 3);
    EXPECT_EQ(s().Options.SampleCountIdx, 5);
    EXPECT_EQ(s().ProfileMaxIntTemp, 639);
    EXPECT_EQ(s().ProfileBatteryMv, 2950);
    EXPECT_EQ(d().IntTempSeries[1], 586);
    EXPECT_EQ(d().IntTempSeries[300], 586);
    EXPECT_EQ(d().IntTempSeries[301], SampleNone);
    EXPECT_EQ(d().RefTempSeries[512], 930);
    EXPECT_EQ(s().ActiveSlot, 0);
    EXPECT_TRUE(s().ProfileLoaded);
    EXPECT_EQ(s().SlotFileName[1], path);
    EXPECT_EQ(s().Options.DataDir.trimmed(), folder);
    ASSERT_EQ(fileLabels.size(), 2);
    EXPECT_EQ(fileLabels[0], path);
    EXPECT_EQ(fileLabels[1], graph::FormatFileTime(*files::lastWriteTime(path)));
    EXPECT_EQ(lastBar, 100.f);
    EXPECT_EQ(statuses.back(), "Store End!");

    // Factory window fields and legends.
    const FactoryFields& ff = d().Factory;
    EXPECT_EQ(ff.lblSampleTime, "1s");
    EXPECT_EQ(ff.lblTotalSamples, "500");
    EXPECT_TRUE(ff.sschkChannel[0]);
    EXPECT_FALSE(ff.sschkChannel[3]);
    EXPECT_EQ(legends.front(), std::make_tuple(0, Legend::Used, int32_t(0x123456)));
    EXPECT_NE(std::find(legends.begin(), legends.end(),
                        std::make_tuple(1, Legend::NotConnected, s().Options.CurveColor(1, 2))),
              legends.end());
    EXPECT_NE(std::find(legends.begin(), legends.end(),
                        std::make_tuple(3, Legend::Off, s().Options.CurveColor(1, 4))),
              legends.end());

    // Requests: series until they end, channel 4 never asked for.
    EXPECT_EQ(sim.framesWith('R'), 38 + 64 + 64 + 1 + 2 + 0 + 64 + 63 + (N == 8 ? 128 : 0));
    for (const auto& fr : sim.frames())
        EXPECT_FALSE(fr.text.rfind("R5", 0) == 0) << fr.text;
    EXPECT_FALSE(link().isOpen());
    EXPECT_TRUE(ts.dialogs->asked().empty());
}

INSTANTIATE_TEST_SUITE_P(EachCheckerModel, ModelDownload, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) {
                             return std::string(DeviceModelTable(info.param).tag);
                         });

TEST_F(MemoryDownloadTest, FileNamesAreTheBaseNameWithQpx) {
    const std::pair<const char*, const char*> cases[] = {{"run7", "run7"},
                                                         {"run7.qpx", "run7"},
                                                         {"run7.old.qpx", "run7"},
                                                         {"my run", "my"},
                                                         {"", ""}};
    for (auto [text, base] : cases) {
        EXPECT_EQ(DownloadBaseName(text), base) << text;
        EXPECT_EQ(DownloadFilePath(QStringLiteral("/d"), text), QString("/d/") + base + ".qpx");
    }
    EXPECT_EQ(DownloadFilePath(QStringLiteral("/"), "run7"), "/run7.qpx");
}

TEST_F(MemoryDownloadTest, NamesLeavingTheFolderAreRefusedBeforeAnythingIsSent) {
    for (const char* bad : {"../evil", "sub/run", "a\\b", "..", "*.qpx", "x?y"}) {
        ts.dialogs->clear();
        EXPECT_EQ(download(bad), Result::FileRefused) << bad;
        auto m = ts.dialogs->messages();
        ASSERT_EQ(m.size(), 1u) << bad;
        EXPECT_EQ(m[0].text, "File is not found !");
        EXPECT_EQ(m[0].title, "File Open Error");
    }
    EXPECT_TRUE(sim.frames().empty());
    EXPECT_FALSE(link().isOpen());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(ts.path(QStringLiteral("evil.qpx"))));
}

// Six NAKs to a query once gave its default in silence: "t0" wrote a file of 8000 samples where
// the checker held 500, "v0000" a battery of 0 mV. A query is asked again as a block is, and the
// download takes only what the checker answered.
TEST_F(MemoryDownloadTest, AQueryRefusedSixTimesIsAskedAgainNotGuessed) {
    CheckerSim::Run run; // every series ends at once: ten exchanges of blocks
    run.sampleCode = 9;  // outside the table: taken as 0
    run.countCode = 5;
    run.mask = "11011111";
    run.battery = 2875;
    sim.setRun(run);
    sim.setFault('c', {FK::Nak, 6});
    sim.setFault('t', {FK::Nak, 12});
    sim.setFault('v', {FK::Nak, 6});
    sim.setFault('i', {FK::Silence, 5});
    ASSERT_EQ(download(), Result::Done);
    EXPECT_EQ(s().Options.SampleTimeIdx, 0);
    EXPECT_EQ(s().Options.ChannelMask.text(), "11011111");
    EXPECT_EQ(s().Options.SampleCountIdx, 5);
    EXPECT_EQ(s().ProfileBatteryMv, 2875);
    EXPECT_EQ(s().Store[SlotMain][1].BatteryMilliVolt, 2875);
    EXPECT_EQ(sim.framesWith('c'), 7);
    EXPECT_EQ(sim.framesWith('t'), 13);
    EXPECT_EQ(sim.framesWith('v'), 7);
    EXPECT_EQ(sim.framesWith('R'), 9);
    EXPECT_TRUE(ts.dialogs->asked().empty());
}

// A query without a usable reply for 36 s ends the download as a block without one does, with
// its message naming the query; no file is written from a guess. A checker that answered every
// send with NAK once left "No reply!" on the status: it refused the query, and says so.
TEST_F(MemoryDownloadTest, AQueryWithoutAUsableReplyEndsTheDownloadWithItsMessage) {
    d().GiveUpCycles = 1; // a bound of 12 s: a line that refuses every frame is asked 2400 times
    const struct Case {
        char letter;
        CheckerSim::Fault fault;
        QString message;
        const char* status;
        float bar; // the progress before the query
    } cases[] = {
        {'c', {FK::Silence, -1}, silentCheckerMessage("c"), "No reply!", 1},
        {'t',
         {FK::Nak, -1},
         QStringLiteral("Checker on RS-232 Port 1 refused the command !\n\nThe checker refused "
                        "the command \"t\" for 12 s: it answered every send with NAK, as it does "
                        "a frame that reaches it damaged. Check the cable and its plugs, or try "
                        "another cable."),
         "Refused!",
         2},
        {'i', {FK::Silence, -1}, silentCheckerMessage("i"), "No reply!", 3},
        {'v', {FK::Silence, -1}, silentCheckerMessage("v"), "No reply!", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter));
        sim.clearFaults();
        ts.dialogs->clear();
        statuses.clear();
        markSlotOne();
        sim.setFault(c.letter, c.fault);
        clock->advance(link().replyTimeoutMs); // the case before is no longer waited for
        const qint64 before = clock->nowMs();
        EXPECT_EQ(download(), Result::NoAnswer);
        EXPECT_EQ(clock->nowMs() - before, 12000);
        const auto m = ts.dialogs->messages();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].text, c.message);
        EXPECT_EQ(statuses.back(), c.status);
        EXPECT_EQ(lastBar, c.bar);
        EXPECT_FALSE(link().isOpen());
        expectSlotOneUntouched();
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    }
}

// A damaged reply to the sampling-time query once ended as a checker that does not answer: it
// is the port-open error of that query with what the line did.
TEST_F(MemoryDownloadTest, ASamplingQueryTheLineKeepsDamagingShowsThePortBoxWithItsCause) {
    markSlotOne();
    d().GiveUpCycles = 1;
    sim.setFault('s', {FK::BadChecksum, -1});
    EXPECT_EQ(download(), Result::PortOpenError);
    const auto m = ts.dialogs->messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text,
              "RS-232 Port 1 Open Error !\n\nThe port opened. The checker answered, but "
              "for 12 s no reply to \"s\" came through whole (damaged frames, bad "
              "checksums or NAKs). Check the cable and its plugs, or try another cable.");
    EXPECT_TRUE(d().PortError);
    EXPECT_EQ(statuses.back(), "No reply!");
    expectSlotOneUntouched();
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST_F(MemoryDownloadTest, MaskReplyGivesNCharactersBlankPaddedAndOddOnesCountAsOn) {
    struct Case {
        int model;
        const char* reply; // after the letter
        const char* mask;
    } cases[] = {
        {ModelK48HX, "11111111", "11111111"},
        {ModelK48HX, "1101", "11011111"},      // missing characters count as "1"
        {ModelK48HX, "1x0?1100", "11011100"},  // so do characters other than "0"
        {ModelK44HXZ, "111111", "111111  "},   // N = 6: two blanks
        {ModelK44HXZ, "11011100", "110111  "}, // the characters past N are not read
    };
    for (const Case& c : cases) {
        setModel(c.model);
        const int N = DeviceModelTable(c.model).channelCount;
        CheckerSim::Run run;
        run.countCode = 5;
        run.maskReply = c.reply;
        sim.setRun(run);
        sim.clearFrames();
        legends.clear();
        ASSERT_EQ(download(), Result::Done) << c.reply;
        EXPECT_EQ(s().Options.ChannelMask.text(), c.mask) << c.reply;
        EXPECT_EQ(s().Store[SlotMain][1].ChannelMask.text(), c.mask) << c.reply;
        int asked = 0;
        for (int ch = 1; ch <= N; ++ch) {
            const bool on = c.mask[ch - 1] == '1';
            asked += on;
            EXPECT_NE(std::find(legends.begin(), legends.end(),
                                std::make_tuple(ch - 1, on ? Legend::Used : Legend::Off,
                                                s().Options.CurveColor(1, ch))),
                      legends.end())
                << c.reply << " " << ch;
        }
        // The factory window ticks the box of each enabled channel and no other; the vibration
        // models show their last two channels on "X-v" and "Z-v", never on S5/S6 or S7/S8.
        std::array<bool, 10> boxes{};
        for (int ch = 1; ch <= N; ++ch)
            boxes[size_t(ChannelBoxIndex(c.model, N, ch))] = c.mask[ch - 1] == '1';
        EXPECT_EQ(d().Factory.sschkChannel, boxes) << c.reply;
        // Channels past N are left alone; each enabled channel of this empty run ends at its
        // first value and is marked not connected as well.
        EXPECT_EQ(int(legends.size()), N + asked) << c.reply;
        EXPECT_EQ(sim.framesWith('R'), 2 + asked) << c.reply;
        d().Factory = FactoryFields{};
    }
}

TEST_F(MemoryDownloadTest, RecordLengthCodeOutsideTableIsTakenAsZero) {
    CheckerSim::Run run;
    run.countCode = 9;
    sim.setRun(run);
    ASSERT_EQ(download(), Result::Done);
    EXPECT_EQ(s().Options.SampleCountIdx, 0);
    EXPECT_EQ(d().Factory.lblTotalSamples, "8000");
}

TEST_F(MemoryDownloadTest, BlockFaultsAreAskedAgainAndTheRunStillArrivesWhole) {
    sim.setRun(handRun(8));
    sim.setFault('R', {FK::Silence, 4});
    ASSERT_EQ(download(), Result::Done);
    sim.clearFrames();
    for (Fault f : {Fault{FK::WrongLetter, 2}, Fault{FK::BadChecksum, 1}, Fault{FK::Nak, 3},
                    Fault{FK::SplitChunks, 2, 5}, Fault{FK::NoiseBeforeStx, 1},
                    Fault{FK::ShortReply, 1}, Fault{FK::OverLongReply, 1}}) {
        sim.setFault('R', f);
        ASSERT_EQ(download(), Result::Done);
    }
    const auto e = handExpect();
    for (int ch = 1; ch <= 8; ++ch) {
        expectChannel(s().Store[SlotMain][ch], e[size_t(ch)], ch);
        EXPECT_EQ(d().ChannelAverage[ch], e[size_t(ch)].average);
    }
    EXPECT_TRUE(ts.dialogs->asked().empty());
}

// "-1E5" in a reply once wrapped to an internal temperature of 3107.2 degrees that then
// compensated every channel sample: a damaged field is asked for again like a damaged checksum.
// So is a reply cut short, whose missing fields once read as 0 (ending the series early) and whose
// cut field ("06" of "0600") as a number.
TEST_F(MemoryDownloadTest, DamagedReplyFieldsAreAskedAgain) {
    sim.setRun(handRun(8));
    ASSERT_EQ(download(), Result::Done);
    const int cleanBlocks = sim.framesWith('R');
    const struct {
        std::string block, internal;
    } damaged[] = {
        {"R0700-1E5060006000600060006000600", "i-1E5"},
        {"R0700 12 060006000600060006000600", "i 12 "},
        {"R07001e3060006000600060006000600", "i1e3"},
        {"R070006", "i06"},                         // cut inside a field
        {"R07000600", "i"},                         // cut between fields
        {"R07000600060006000600060006000", "i060"}, // the last field one digit short
    };
    for (const auto& reply : damaged) {
        const char* field = reply.block.c_str();
        sim.clearFrames();
        sim.setReplacement('R', reply.block);
        sim.setFault('R', {FK::ReplaceText, 1, 0});
        sim.setReplacement('i', reply.internal);
        sim.setFault('i', {FK::ReplaceText, 1, 0});
        ASSERT_EQ(download(), Result::Done) << field;
        EXPECT_EQ(sim.framesWith('R'), cleanBlocks + 1) << field;
        EXPECT_EQ(sim.framesWith('i'), 2) << field;
        EXPECT_EQ(d().IntTempSeries[2], 586) << field;
        EXPECT_EQ(s().Store[SlotMain][1].MaxIntTempX10, 639) << field;
        const auto e = handExpect();
        for (int ch = 1; ch <= 8; ++ch) {
            expectChannel(s().Store[SlotMain][ch], e[size_t(ch)], ch);
            EXPECT_EQ(d().ChannelAverage[ch], e[size_t(ch)].average) << field << " " << ch;
        }
    }
    EXPECT_TRUE(ts.dialogs->asked().empty());
}

// The refusal once read as the port-open error alone, although the port had opened: the message
// keeps that text and says that the checker refused the query.
TEST_F(MemoryDownloadTest, FailedSamplingQueryShowsPortBoxAndChangesNothing) {
    markSlotOne();
    sim.setFault('s', {FK::Nak, -1});
    link().maxCycles = 0;
    EXPECT_EQ(download(), Result::PortOpenError);
    auto m = ts.dialogs->messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "RS-232 Port 1 Open Error !\n\nThe port opened. The checker refused the "
                         "command \"s\": it answered NAK.");
    EXPECT_TRUE(d().PortError);
    EXPECT_EQ(statuses.back(), "Refused!");
    expectSlotOneUntouched();
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty()); // no empty file left behind
}

// A checker that stops answering in the middle of the blocks once kept the download resending
// until the user pressed Close: it gives up after its failed cycles and says so, and what to
// check.
TEST_F(MemoryDownloadTest, CheckerFallingSilentMidDownloadIsGivenUpWithAMessage) {
    markSlotOne();
    sim.setRun(handRun(8));
    sim.setFault('R', {FK::Silence, -1, 20, 3});
    d().GiveUpCycles = 1;
    EXPECT_EQ(download(), Result::NoAnswer);
    EXPECT_EQ(sim.framesWith('R'), 3 + 6); // one failed cycle of six sends
    EXPECT_EQ(statuses.back(), "No reply!");
    const auto m = ts.dialogs->messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, silentCheckerMessage("R0003"));
    EXPECT_FALSE(link().isOpen());
    expectSlotOneUntouched();
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

// A run in which every series and channel fills all 64 blocks (record-length code 5), so that
// any block can be the one the line damages: R3010 is channel 2's eleventh block, at 34 %.
CheckerSim::Run wholeRun() {
    CheckerSim::Run r;
    r.sampleCode = 3;
    r.countCode = 5;
    r.mask = "11111111";
    for (int n = 0; n < 512; ++n) {
        r.series[0].push_back(600 + n % 7);
        r.series[1].push_back(1000 - n % 5);
        for (size_t k = 2; k < 10; ++k)
            r.series[k].push_back(900 + int((size_t(n) * 13 + k * 101) % 1700));
    }
    return r;
}

class DamagedLineDownload : public MemoryDownloadTest {
  protected:
    void SetUp() override {
        MemoryDownloadTest::SetUp();
        sim.setRun(wholeRun());
    }
    // The data file a download over a clean line writes from the simulator's run.
    QByteArray cleanFile() {
        sim.clearFaults();
        EXPECT_EQ(download(QStringLiteral("clean")), Result::Done);
        return files::readFile(files::join(folder, QStringLiteral("clean.qpx"))).data;
    }
    // A reply time-out of quiet: the checker's late answers to the case before are no longer
    // waited for, so that a case's time is its own.
    void quietLine() { clock->advance(link().replyTimeoutMs); }
    // How often the checker was sent `command` since its frames were last cleared.
    int timesAsked(const char* command) const {
        int n = 0;
        for (const auto& f : sim.frames())
            n += f.text == command;
        return n;
    }
    // A download through the faults set ends with the checker's exact run, `command` asked
    // `requests` times and the command after it (when there is one) once: its reply is its own.
    void expectExactRun(const QByteArray& clean, const char* command, const char* next,
                        int requests) {
        ASSERT_EQ(download(), Result::Done);
        EXPECT_EQ(files::readFile(files::join(folder, QStringLiteral("run7.qpx"))).data, clean);
        EXPECT_TRUE(ts.dialogs->asked().empty());
        EXPECT_EQ(timesAsked(command), requests);
        if (next) {
            EXPECT_EQ(timesAsked(next), 1);
        }
    }
};

// Three replies with a bad checksum to one block once ended the download at once with "does not
// answer" and no file. Damaged replies, NAKs and silence shorter than the bound are asked again
// (each once the line has been quiet for 5 ms), and the file holds exactly the checker's run,
// byte for byte, whichever block they hit.
TEST_F(DamagedLineDownload, ABurstOfDamagedRepliesOrNaksOnAnyBlockEndsWithTheCheckersExactFile) {
    using F = CheckerSim::Fault;
    const struct Case {
        const char* name;
        const char* block;
        std::vector<F> burst;
        int ms; // the time it takes; -1: not looked at (noise that never ends waits 2 s)
    } cases[] = {
        {"bad checksums, channel 2 block 10", "R3010", {F{FK::BadChecksum, 40}}, 40 * 5},
        // The first cycle of NAKs ends in a send that waits its whole 2 s for a reply after the
        // NAK; nothing comes, and the later cycles take the checker's NAKs at once.
        {"NAKs, channel 2 block 10", "R3010", {F{FK::Nak, 150}}, 150 * 5 + 1995},
        {"line noise, the first block", "R0000", {F{FK::Garbage, 40}}, -1},
        {"NAKs, the last block of the reference", "R1063", {F{FK::Nak, 150}}, 150 * 5 + 1995},
        {"one kind after another, then silence just short of the bound, the last block",
         "R9063",
         {F{FK::BadChecksum, 20}, F{FK::Nak, 40}, F{FK::ShortReply, 5}, F{FK::OverLongReply, 5},
          F{FK::Silence, 16}},
         70 * 5 + 1995 + 16 * 2000},
        // After the silent sends the next block goes out once the marker sent before it has
        // been answered: at once.
        {"silence just short of the bound, a middle block",
         "R5020",
         {F{FK::Silence, 17}},
         17 * 2000},
    };
    const QByteArray clean = cleanFile();
    ASSERT_EQ(clean.size(), 8 * ChannelRecord::RecordSize);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.clearFrames();
        sim.setFaultsOn(c.block, c.burst);
        quietLine();
        const qint64 before = clock->nowMs();
        ASSERT_EQ(download(), Result::Done);
        EXPECT_EQ(files::readFile(files::join(folder, QStringLiteral("run7.qpx"))).data, clean);
        EXPECT_TRUE(ts.dialogs->asked().empty());
        int burst = 1; // the answered request
        for (const F& f : c.burst)
            burst += f.times;
        EXPECT_EQ(timesAsked(c.block), burst);
        if (c.ms >= 0) {
            EXPECT_EQ(clock->nowMs() - before, c.ms); // silence alone takes time: 2 s a send
        }
    }
}

// The checker's replies say nothing of the block they answer. A reply that came after its
// 2-s time-out, once the block had been asked for again, was taken for it, and the checker's
// answer to the second request then for the next block's: the download ended "Done" with
// another block's samples in the file. A wait for a quiet line before the next block held only
// for answers no later than it: a checker 2.2 s late to each of a block's requests answers the
// second just after it. However late the checker answers a block or a query, the file is the
// checker's run and the command after it goes out once: its reply is its own. So too with a
// checker that drops the replies it has not sent yet when a new frame comes.
TEST_F(DamagedLineDownload, ALateReplyOfAnyDelayIsNeverTakenForTheNextCommands) {
    using F = CheckerSim::Fault;
    const QByteArray clean = cleanFile();
    const struct Case {
        const char* command; // answered late
        const char* next;    // the command after it
        int lateMs;
        int times;        // requests answered that late
        bool dropsQueued; // the checker drops the replies it has not sent when a frame comes
        int requests;     // of the command
    } cases[] = {
        {"R0000", "R0001", 2050, 1, false, 2},
        {"R3010", "R3011", 2999, 1, false, 2},
        {"R9063", nullptr, 2050, 1, false, 2},
        // Late past the second request's time-out too: three requests, each answered.
        {"R5020", "R5021", 4100, 1, false, 3},
        {"R5020", "R5021", 2200, 3, false, 2},
        {"R5020", "R5021", 5000, 1, false, 3},
        {"R5020", "R5021", 2200, 3, true, 4},
        {"R5020", "R5021", 5000, 1, true, 2},
        {"t", "i", 2200, 3, false, 2},
        {"t", "i", 5000, 1, false, 3},
        {"t", "i", 2200, 3, true, 4},
        {"t", "i", 5000, 1, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.lateMs) + " ms x" +
                     std::to_string(c.times) + (c.dropsQueued ? ", dropping" : ", in order"));
        sim.clearFrames();
        sim.setDropsQueuedReplies(c.dropsQueued);
        sim.setFaultsOn(c.command, {F{FK::Late, c.times, c.lateMs}});
        expectExactRun(clean, c.command, c.next, c.requests);
    }
}

// A checker's reply comes after the frame that asks for it; line noise comes at any time, and an
// ACK, NAK or ETX in it looks like the end of a reply. One stray NAK or ETX 2 ms after "R4020",
// before the checker's reply 20 ms after it, was taken for that reply: the block went out again,
// the checker's first reply was taken for the second request and its second reply for the next
// block, whose samples the file then held (and every later block's, one block late), saved as
// done. Whether the stray byte comes as the frame reaches the checker (before the program waits
// for the reply) or while it waits, the file is the checker's run, and the command after the one
// it hit goes out once: its reply is its own.
TEST_F(DamagedLineDownload, AStrayAckNakOrEtxIsNeverTakenForAnotherCommandsReply) {
    const QByteArray clean = cleanFile();
    const struct Case {
        const char* command; // the stray byte comes before the reply to it
        const char* next;    // the command after it
    } commands[] = {
        {"R4020", "R4021"}, {"R0000", "R0001"}, {"R9063", nullptr},
        {"s", "c"},         {"t", "i"},         {"v", "R0000"},
    };
    for (const Case& c : commands)
        for (const StrayByte& stray : StrayBytes(2)) {
            SCOPED_TRACE(std::string(c.command) + ", " + stray.name);
            sim.clearFrames();
            sim.setFaultsOn(c.command, {stray.fault(20)});
            // The stray byte taken for a reply of no use: the command asked again.
            expectExactRun(clean, c.command, c.next, 2);
            quietLine();
        }
    // A noisy line: a stray ACK, NAK or ETX in turn before every n-th reply, the markers' among
    // them; before every reply at worst.
    sim.clearFaults();
    for (int every : {7, 3, 2, 1}) {
        SCOPED_TRACE("a stray byte before every reply of " + std::to_string(every));
        sim.setStrayEvery(every);
        ASSERT_EQ(download(), Result::Done);
        EXPECT_EQ(files::readFile(files::join(folder, QStringLiteral("run7.qpx"))).data, clean);
        EXPECT_TRUE(ts.dialogs->asked().empty());
        sim.setStrayEvery(0);
        quietLine();
    }
}

// A block without a usable reply is given up only when none has come for 36 s, the time three
// cycles of six sends take on a silent line, at that moment; the message says whether the
// checker went silent (and what to check) or kept answering through a line that damaged every
// reply, and the status that the download got no reply. The 36 s count from the block before's
// reply: after a block that needed its request sent again, the link's own wait before the next
// one once put the end 38 s after it.
TEST_F(DamagedLineDownload, ABlockWithoutAUsableReplyIsGivenUpAfter36sSayingWhy) {
    using F = CheckerSim::Fault;
    std::vector<F> damagedEveryTwoSeconds;
    for (int k = 0; k < 40; ++k) {
        damagedEveryTwoSeconds.push_back(F{FK::BadChecksum, 1});
        damagedEveryTwoSeconds.push_back(F{FK::Silence, 1});
    }
    const QString silent = silentCheckerMessage("R3010");
    const struct Case {
        const char* name;
        std::vector<F> faults;
        QString message;
        int sends;
        std::vector<F> before = {}; // on the block before
    } cases[] = {
        {"silent", {F{FK::Silence, -1}}, silent, 18},
        {"silent after a block asked for again",
         {F{FK::Silence, -1}},
         silent,
         18,
         {F{FK::Silence, 1}}},
        // The marker before it waits 2.2 s for the block before's second answer.
        {"silent after a block answered 2.2 s late twice",
         {F{FK::Silence, -1}},
         silent,
         17,
         {F{FK::Late, 2, 2200}}},
        {"damaged, then silent", {F{FK::BadChecksum, 30}, F{FK::Silence, -1}}, silent, 30 + 18},
        // A damaged reply, sent again 5 ms later, then silence: a pair every 2005 ms.
        {"damaged every other send", damagedEveryTwoSeconds,
         QStringLiteral("Checker on RS-232 Port 1 answers, but the line is damaging the replies "
                        "!\n\nThe checker answered, but for 36 s no reply to \"R3010\" came "
                        "through whole (damaged frames, bad checksums or NAKs). Check the cable "
                        "and its plugs, or try another cable."),
         36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.clearFrames();
        ts.dialogs->clear();
        markSlotOne();
        fileLabels.clear();
        sim.setFaultsOn("R3009", c.before);
        sim.setFaultsOn("R3010", c.faults);
        quietLine();
        statuses.clear();
        // When the block before was taken: its progress step.
        qint64 blockBeforeAt = -1;
        MemoryDownload dl(s());
        dl.onProgress = [&](float p, const QString& st) {
            lastBar = p;
            statuses.push_back(st);
            if (st.startsWith("Rx... "))
                blockBeforeAt = clock->nowMs();
        };
        EXPECT_EQ(dl.run(folder, QStringLiteral("run7")), Result::NoAnswer);
        EXPECT_EQ(clock->nowMs() - blockBeforeAt, 36000);
        EXPECT_NEAR(lastBar, 34.3, 0.01); // channel 2's first ten blocks
        EXPECT_EQ(statuses.back(), "No reply!");
        EXPECT_EQ(timesAsked("R3010"), c.sends);
        const auto m = ts.dialogs->messages();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].text, c.message);
        EXPECT_FALSE(link().isOpen());
        expectSlotOneUntouched();
        EXPECT_FALSE(QFileInfo::exists(files::join(folder, QStringLiteral("run7.qpx"))));
    }
}

// Five sends of the sampling query left unanswered and then one NAK once ended the download with
// "Refused!" and that the checker refused "s": the checker said no once and nothing else. The
// query goes out again, and the download goes on when the checker answers it; a checker that goes
// on refusing it refuses it, and the message says how it answered.
TEST_F(DamagedLineDownload, SilenceAndThenOneNakIsNoRefusalOfTheSamplingQuery) {
    using F = CheckerSim::Fault;
    const QByteArray clean = cleanFile();
    sim.clearFrames();
    quietLine();
    sim.setFaultsOn("s", {F{FK::Silence, 5}, F{FK::Nak, 1}});
    expectExactRun(clean, "s", "c", 7);

    sim.clearFrames();
    quietLine();
    markSlotOne();
    fileLabels.clear();
    s().ProfileLoaded = false;
    statuses.clear();
    sim.setFaultsOn("s", {F{FK::Silence, 5}, F{FK::Nak, -1}});
    EXPECT_EQ(download(), Result::PortOpenError);
    EXPECT_EQ(timesAsked("s"), 12);
    EXPECT_EQ(statuses.back(), "Refused!");
    const auto m = ts.dialogs->messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "RS-232 Port 1 Open Error !\n\nThe port opened. The checker refused the "
                         "command \"s\": it answered NAK to 7 sends and left 5 unanswered.");
    expectSlotOneUntouched();
}

// A download whose command the checker refused on every send (NAK each time) once said "No
// reply!" and that the line was damaging the replies when the 36-s bound cut the wait for the
// last send's NAK short: the cut wait was counted as a send the checker had not refused. A
// command every answered send of which the checker refused is refused, however its last wait
// ended. A few sends left unanswered for their whole time-out (a noisy line loses replies) do
// not hide a refusal, and the message says how many; a give-up in which they outnumber the NAKs
// says that no reply came through, never that the checker refused the command.
TEST_F(DamagedLineDownload, AGiveUpByNaksIsARefusalWhereverTheBoundFalls) {
    using F = CheckerSim::Fault;
    std::vector<F> naksAndSilence, naksAndMoreSilence;
    for (int k = 0; k < 20; ++k) {
        naksAndSilence.push_back(F{FK::LateNak, 1, 1000});
        naksAndSilence.push_back(F{FK::Silence, 1});
        naksAndMoreSilence.push_back(F{FK::LateNak, 1, 1000});
        naksAndMoreSilence.push_back(F{FK::Silence, 2});
    }
    const QString damaged = QStringLiteral(
        "Checker on RS-232 Port 1 answers, but the line is damaging the replies !\n\nThe checker "
        "answered, but for 36 s no reply to \"%1\" came through whole (damaged frames, bad "
        "checksums or NAKs). Check the cable and its plugs, or try another cable.");
    const struct Case {
        const char* command;
        std::vector<F> faults;
        int sends;
        bool refused;
        const char* refusals = nullptr; // how the checker refused it, when not every send
    } cases[] = {
        // A NAK 1994 ms after each send, the next 5 ms later: the 19th at 35 982 ms, whose NAK
        // would come after the bound.
        {"t", {F{FK::LateNak, -1, 1994}}, 19, true},
        {"v", {F{FK::LateNak, -1, 1994}}, 19, true},
        {"R4020", {F{FK::LateNak, -1, 1994}}, 19, true},
        // Every 1005 ms, but the sixth send waits its whole 2 s: the 35th at 35 165 ms.
        {"c", {F{FK::LateNak, -1, 1000}}, 35, true},
        {"R0005", {F{FK::LateNak, -1, 1000}}, 35, true},
        // Every 1804 ms: the 20th at 34 276 ms.
        {"i", {F{FK::LateNak, -1, 1799}}, 20, true},
        // Every 2000 ms: the 18th NAK comes at 35 995 ms, before the bound.
        {"R4020", {F{FK::LateNak, -1, 1995}}, 18, true},
        // A NAK, then a send unanswered for its 2 s, in turn: the 24th send's wait is cut short.
        {"t", naksAndSilence, 24, true, "it answered NAK to 12 sends and left 11 unanswered"},
        // A NAK, then two sends unanswered: the 22nd send's NAK would come after the bound.
        {"t", naksAndMoreSilence, 22, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.sends) + " sends");
        sim.clearFrames();
        ts.dialogs->clear();
        markSlotOne();
        fileLabels.clear();
        sim.setFaultsOn(c.command, c.faults);
        quietLine();
        statuses.clear();
        const qint64 before = clock->nowMs();
        EXPECT_EQ(download(), Result::NoAnswer);
        EXPECT_EQ(clock->nowMs() - before, 36000);
        EXPECT_EQ(timesAsked(c.command), c.sends);
        const auto m = ts.dialogs->messages();
        EXPECT_EQ(m.size(), 1u);
        QString refused = "Checker on RS-232 Port 1 refused the command !\n\n" +
                          refusedEverySendDetail(c.command, 36);
        if (c.refusals)
            refused.replace("it answered every send with NAK", c.refusals);
        EXPECT_EQ(m.empty() ? QString() : m.back().text,
                  c.refused ? refused : damaged.arg(QString::fromLatin1(c.command)));
        EXPECT_EQ(statuses.back(), c.refused ? "Refused!" : "No reply!");
        expectSlotOneUntouched();
        EXPECT_FALSE(QFileInfo::exists(files::join(folder, QStringLiteral("run7.qpx"))));
        sim.clearFaults();
    }
}

TEST_F(MemoryDownloadTest, CloseDuringDownloadEndsSilentlyAndKeepsOldFileAndSlot) {
    markSlotOne();
    files::writeFileAtomically(files::join(folder, QStringLiteral("run7.qpx")), "old content");
    sim.setRun(handRun(8));
    // Close while the checker leaves a block of channel 1 unanswered.
    sim.setFaultsOn("R2010", {{FK::Silence, -1}});
    clock->at(1000, [this] { link().requestStop(); });
    EXPECT_EQ(download(), Result::Stopped);
    EXPECT_TRUE(ts.dialogs->asked().empty());
    EXPECT_FALSE(link().isOpen());
    expectSlotOneUntouched();
    EXPECT_EQ(files::readFile(files::join(folder, QStringLiteral("run7.qpx"))).data, "old content");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
}

TEST_F(MemoryDownloadTest, CloseDuringFirstQueryIsSilent) {
    markSlotOne();
    sim.setFault('s', {FK::Silence, -1});
    clock->at(3000, [this] { link().requestStop(); }); // in the second send's wait
    EXPECT_EQ(download(), Result::Stopped);
    EXPECT_TRUE(ts.dialogs->asked().empty());
    expectSlotOneUntouched();
}

TEST_F(MemoryDownloadTest, LineLostMidDownloadIsPortErrorAndProgramGoesOn) {
    markSlotOne();
    const OptionsRecord before = s().Options;
    sim.setRun(handRun(8));
    sim.setFault('R', {FK::CloseLine, 1});
    EXPECT_EQ(download(), Result::PortError);
    auto m = ts.dialogs->messages();
    ASSERT_EQ(m.size(), 1u);
    // The line's message names its device and why it failed (the checker's side went away).
    EXPECT_EQ(m[0].text, "Com Port 1 Error !\n\nCOM1 is " +
                             QString::fromStdString(sim.slavePath()) + ": no such device.");
    EXPECT_FALSE(link().isOpen());
    expectSlotOneUntouched();
    EXPECT_TRUE(s().Options == before);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST_F(MemoryDownloadTest, PortThatCannotOpenShowsPortBox) {
    s().Options.CommPortIdx = 15; // no ports/COM16 link
    if (!ResolvePortDevice(s().ProgramDir, 16).isEmpty())
        GTEST_SKIP() << "a sixteenth serial device exists here";
    markSlotOne();
    EXPECT_EQ(download(), Result::PortOpenError);
    ASSERT_EQ(ts.dialogs->messages().size(), 1u);
    EXPECT_EQ(ts.dialogs->messages()[0].text,
              "RS-232 Port 16 Open Error !\n\n"
              "COM16: no such device (no serial device found for this port).");
    expectSlotOneUntouched();
}

TEST_F(MemoryDownloadTest, RewrittenFileHoldsExactlyTheRecordsWritten) {
    const QString path = files::join(folder, QStringLiteral("run7.qpx"));
    ASSERT_TRUE(WriteProfileDataFile(path, s().Store[SlotMain], 8).ok);
    setModel(ModelK44HXZ);
    CheckerSim::Run run;
    run.countCode = 5;
    sim.setRun(run);
    ASSERT_EQ(download(), Result::Done);
    EXPECT_EQ(QFileInfo(path).size(), qint64(6) * ChannelRecord::RecordSize);
}

TEST_F(MemoryDownloadTest, ProgressCaptionsFollowQueriesAndBlocks) {
    CheckerSim::Run run;
    run.countCode = 5; // B = 64
    for (size_t k = 0; k < 10; ++k)
        run.series[k].assign(512, 1000);
    sim.setRun(run);
    ASSERT_EQ(download(), Result::Done);
    // Queries, then per block; series 0 ends at 5 + 64 x 95 / 640 = 14.5, series 1 at 24,
    // channel 1 at 4 + 9.6 x 3 = 32.8, channel 8 at 100.
    ASSERT_GE(statuses.size(), 6);
    EXPECT_EQ(statuses.mid(0, 6),
              (QStringList{"Rx...", "Rx... 1%", "Rx... 2%", "Rx... 3%", "Rx... 4%", "Rx... 5%"}));
    const int s0 = 6 + 63, s1 = s0 + 64, c1 = s1 + 64, c8 = c1 + 7 * 64;
    EXPECT_EQ(statuses[6], "Rx... 5%"); // 5.15
    EXPECT_EQ(statuses[s0], "Rx... 15%");
    EXPECT_EQ(statuses[s1], "Rx... 24%");
    EXPECT_EQ(statuses[s1 + 1], "Rx... 23%"); // first block of channel 1: a little less
    EXPECT_EQ(statuses[c1], "Rx... 33%");
    EXPECT_EQ(statuses[c8], "Rx... 100%");
    EXPECT_EQ(statuses.mid(c8 + 1), (QStringList{"Rx End!", "Store End!"}));
}
