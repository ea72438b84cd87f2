/*
 * Checks what happens when a data file is opened. ChooseOpenLayout takes channel counts, mask,
 * model and name tag from the workflow flags and models, and ChooseOpenPattern turns that tag and
 * a caption into the file dialog's filter. OpenStartFolder picks the folder the dialog starts in,
 * and OpenIntoSlot1 reads a file into slot 1 of the store. Each case builds a fresh TestState so
 * nothing carries over, and the read tests write real files and then cut them short.
 */
#include "app/data_file_commands.h"
#include "support/test_state.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace datafile;

TEST(OpenLayout, FollowsTheWorkflowFlagsAndModels) {
    struct Case {
        const char* name;
        bool tavo, pcb;
        int16_t pcbModel, tavoModel;
        int count, temps;
        const char* mask;
        int model;
        const char* tag;
    };
    // Plain PCB work keeps the PCB counts, and Tavo-only work follows TavoModel. With the PCB role
    // in Tavo work the channel count drops to the PCB temperature count: PcbModel 1 gives 6
    // channels and 4 temperatures in pcbCounts, yet the layout has 4 channels and mask 11110000.
    const Case cases[] = {
        {"plain PCB", false, true, 1, 0, 6, 4, "11111100", 1, ""},
        {"Tavo K42HXZ", true, false, 0, 0, 8, 6, "11111111", 0, "_K42HXZ_Tavo_"},
        {"Tavo K44HXZ", true, false, 0, 1, 6, 4, "11111100", 1, "_K44HXZ_Tavo_"},
        {"Tavo K48HX", true, false, 0, 2, 8, 8, "11111111", 2, "_K48HX_Tavo_"},
        {"PCB K42HXZ in Tavo work", true, true, 0, 0, 6, 6, "11111100", 0, "_K42HXZ_PCB_"},
        {"PCB K44HXZ in Tavo work", true, true, 1, 1, 4, 4, "11110000", 1, "_K44HXZ_PCB_"},
        {"PCB K48HX in Tavo work", true, true, 2, 0, 8, 8, "11111111", 2, "_K48HX_PCB_"},
        {"PCB K42 in Tavo work", true, true, 3, 0, 6, 6, "11111100", 3, "_K42_PCB_"},
    };
    for (const Case& c : cases) {
        TestState t;
        AppState& s = t.s();
        s.Tavo.TavoMode = c.tavo;
        s.Tavo.PcbRole = c.pcb;
        s.Options.PcbModel = c.pcbModel;
        s.Options.TavoModel = c.tavoModel;
        // The mask is seeded from the PCB model, so a Tavo-only row expecting another mask
        // (K44HXZ: 11111100 against the 11111111 of PcbModel 0) shows the layout does not just
        // pass it through.
        s.Options.ChannelMask = ChannelMaskForModel(c.pcbModel);
        // Rows are indexed by PcbModel 0 to 3, each holding the total channels and then the
        // temperature channels.
        const int pcbCounts[][2] = {{8, 6}, {6, 4}, {8, 8}, {6, 6}};
        s.PcbChannelCount = int16_t(pcbCounts[c.pcbModel][0]);
        s.PcbTempChannelCount = int16_t(pcbCounts[c.pcbModel][1]);
        s.TavoChannelCount = c.tavoModel == 1 ? 6 : 8;
        const OpenLayout l = ChooseOpenLayout(s);
        EXPECT_EQ(l.channelCount, c.count) << c.name;
        EXPECT_EQ(l.tempChannelCount, c.temps) << c.name;
        EXPECT_EQ(l.channelMask, c.mask) << c.name;
        EXPECT_EQ(l.model, c.model) << c.name;
        EXPECT_EQ(l.nameTag, c.tag) << c.name;
    }
}

TEST(OpenPattern, PrefixFromTheReferencePcbName) {
    struct Case {
        bool tavo, pcb;
        const char* tag;
        const char* caption;
        const char* pattern;
        const char* nameBox;
    };
    // Outside Tavo work the filter is *.qpx whatever the caption. Otherwise the prefix is the
    // caption up to its first underscore or extension ("AB12_K42HXZ_PCB_Ref_..." and "AB12.qpx"
    // both give AB12). An empty caption gives no prefix, or * in the PCB role. The name box is
    // filled only in the plain row and the PCB-role row without a caption.
    const Case cases[] = {
        {false, false, "", "AB12_x.qpx", "*.qpx", "*.qpx"},
        {true, false, "_K42HXZ_Tavo_", "AB12_K42HXZ_PCB_Ref_201231_1530.qpx",
         "AB12_K42HXZ_Tavo_*.qpx", nullptr},
        {true, false, "_K42HXZ_Tavo_", "AB12.qpx", "AB12_K42HXZ_Tavo_*.qpx", nullptr},
        {true, false, "_K48HX_Tavo_", "", "_K48HX_Tavo_*.qpx", nullptr},
        {true, true, "_K42HXZ_PCB_", "", "*_K42HXZ_PCB_*.qpx", "*.qpx"},
        {true, true, "_K42_PCB_", "XY", "XY_K42_PCB_*.qpx", nullptr},
    };
    for (const Case& c : cases) {
        const OpenPattern p = ChooseOpenPattern(c.tavo, c.pcb, QString::fromLatin1(c.tag),
                                                QString::fromLatin1(c.caption));
        EXPECT_EQ(p.pattern, QString::fromLatin1(c.pattern)) << c.pattern;
        if (c.nameBox)
            EXPECT_EQ(p.nameBox, QString::fromLatin1(c.nameBox)) << c.pattern;
        else
            EXPECT_FALSE(p.nameBox) << c.pattern;
    }
}

TEST(StartFolders, LastDataFolderOrTheProgramFolder) {
    const QString prog = QStringLiteral("/opt/tavo");
    // The stored folder ends where its blanks begin, so padding is dropped and "/data/my  runs/x"
    // stops at "/data/my". All blanks or a relative path fall back to the program folder.
    EXPECT_EQ(OpenStartFolder("/data/runs" + QString(90, u' '), prog), "/data/runs");
    EXPECT_EQ(OpenStartFolder("/data/my  runs/x", prog), "/data/my");
    EXPECT_EQ(OpenStartFolder(QString(100, u' '), prog), prog);
    EXPECT_EQ(OpenStartFolder("relative/runs", prog), prog);
}

TEST(OpenIntoSlot1, AFailedReadLeavesSlotOneAndItsNameAlone) {
    TestState t;
    AppState& s = t.s();
    s.DataChannelCount = 8;
    s.Store.at(1, 3).Samples[10] = 1234;
    s.SlotFileName[1] = QStringLiteral("/earlier.qpx");
    s.ActiveSlot = 4;
    t.writeFile("short.qpx", QByteArray(100, '\x01')); // less than one record
    // Missing and too-short files must both leave slot 1's samples, its stored name and ActiveSlot
    // as they were. The second path runs after the first has already failed, so a failure must not
    // disturb state either.
    for (const QString& path : {t.path("missing.qpx"), t.path("short.qpx")}) {
        const OpenOutcome out = OpenIntoSlot1(s, path);
        EXPECT_FALSE(out.ok) << path.toStdString();
        EXPECT_EQ(s.Store.at(1, 3).Samples[10], 1234);
        EXPECT_EQ(s.SlotFileName[1], "/earlier.qpx");
        EXPECT_EQ(s.ActiveSlot, 4);
    }
}

// A file cut short (here at 30 000 bytes: one whole record) once left the channels it does not
// hold showing the previous file's curves at the new file's sampling.
TEST(OpenIntoSlot1, ChannelsAShortFileDoesNotHoldHaveNoSamples) {
    TestState t;
    AppState& s = t.s();
    s.DataChannelCount = 6;
    for (int ch = 1; ch <= 8; ++ch)
        s.Store.at(1, ch).fillSamples(1111); // the previous file
    ProfileSet file;
    for (int ch = 1; ch <= 8; ++ch)
        file[ch].fillSamples(int16_t(100 * ch));
    // Written with all 8 channels, each filled with 100 times its number, so a sample shows which
    // channel it came from.
    ASSERT_TRUE(WriteProfileDataFile(t.path("full.qpx"), file, 8).ok);
    QFile f(t.path("full.qpx"));
    ASSERT_TRUE(f.resize(30000));

    const OpenOutcome out = OpenIntoSlot1(s, t.path("full.qpx"));
    ASSERT_TRUE(out.ok);
    EXPECT_TRUE(out.incomplete);
    // The cut file still opens, but it is marked incomplete and holds only channel 1, whose first
    // sample is 100.
    EXPECT_EQ(out.channelsHeld, 1);
    EXPECT_EQ(s.Store.at(1, 1).Samples[1], 100);
    for (int ch = 2; ch <= 6; ++ch) {
        // Both an early and a late sample index are checked, so no part of the previous file's
        // 1111 curve survives.
        EXPECT_EQ(s.Store.at(1, ch).Samples[1], SampleNone) << ch;
        EXPECT_EQ(s.Store.at(1, ch).Samples[8008], SampleNone) << ch;
    }
    // Outside the layout: not this file's, nor the previous file's.
    for (int ch : {7, 8}) {
        EXPECT_EQ(s.Store.at(1, ch).Samples[1], SampleNone) << ch;
        EXPECT_EQ(s.Store.at(1, ch).Samples[8008], SampleNone) << ch;
    }

    // A file written with exactly the 6 channels of the layout reads whole, with no incomplete
    // mark.
    ASSERT_TRUE(WriteProfileDataFile(t.path("six.qpx"), file, 6).ok);
    const OpenOutcome whole = OpenIntoSlot1(s, t.path("six.qpx"));
    EXPECT_TRUE(whole.ok);
    EXPECT_FALSE(whole.incomplete);
    EXPECT_EQ(whole.channelsHeld, 6);
}
