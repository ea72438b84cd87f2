/*
 * Tests reading and writing specs.cfg as a run of 86-byte little-endian records, each holding one
 * solder paste's limits, and how a chosen record feeds the settings and the no-limits notice.
 * rawSpec builds one record byte by byte, so reads can be checked against known values and a write
 * against the bytes read.
 */
#include "model/app_state.h"
#include "model/spec_record.h"
#include "support/test_state.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {
// One record built from the file's offset table.
QByteArray rawSpec(const char* name, int16_t t4Low, float riseLow) {
    // Layout by offset: a 10-byte space-padded name, four floats from 10, an int16 at 26, six
    // int16 at 28 and six at 40, five at 52 and five at 62, an int16 at 72 and six at 74, ending
    // at 86.
    QByteArray b(86, '\0');
    b.replace(0, 10, QByteArray(name).leftJustified(10, ' ', true));
    qToLittleEndian<float>(riseLow, b.data() + 10);
    qToLittleEndian<float>(3.0f, b.data() + 14);
    qToLittleEndian<float>(-4.0f, b.data() + 18);
    qToLittleEndian<float>(-1.0f, b.data() + 22);
    qToLittleEndian<int16_t>(2, b.data() + 26);
    for (int i = 0; i < 6; ++i) {
        // Only the fourth low entry takes t4Low; read back 1-based it is TempRangeLow[4], as entry
        // i lands on index i + 1.
        qToLittleEndian<int16_t>(int16_t(i == 3 ? t4Low : 100 + i), b.data() + 28 + 2 * i);
        qToLittleEndian<int16_t>(int16_t(200 + i), b.data() + 40 + 2 * i);
        // Window flags alternate -1 and 0, starting with -1.
        qToLittleEndian<int16_t>(int16_t(i % 2 ? 0 : -1), b.data() + 74 + 2 * i);
    }
    for (int i = 0; i < 5; ++i) {
        qToLittleEndian<int16_t>(int16_t(30 + i), b.data() + 52 + 2 * i);
        qToLittleEndian<int16_t>(int16_t(90 + i), b.data() + 62 + 2 * i);
    }
    qToLittleEndian<int16_t>(80, b.data() + 72);
    return b;
}
} // namespace

TEST(SpecsFile, FourRecordsReadAndTheRestBlank) {
    TestState t;
    QByteArray file;
    for (int i = 0; i < 4; ++i)
        file += rawSpec(QByteArray("Paste").append(char('A' + i)), 217, 2.5f);
    ASSERT_EQ(file.size(), 344);
    t.writeFile("specs.cfg", file);
    // Records past those in the file are reset to blank, not left as they were.
    t.s().Specs[7].MaxPwi = 55; // what a blank record replaces
    ASSERT_TRUE(ReadSpecsFile(t.s()));
    const SpecRecord& s1 = t.s().Specs[1];
    EXPECT_EQ(s1.SolderPasteName.text(), "PasteA    ");
    EXPECT_EQ(s1.MaxRisingLow, 2.5f);
    EXPECT_EQ(s1.MaxFallingLow, -4.0f);
    EXPECT_EQ(s1.DeltaTIdx, 2);
    EXPECT_EQ(s1.TempRangeLow[4], 217);
    EXPECT_EQ(s1.TempRangeHigh[6], 205);
    EXPECT_EQ(s1.TimeLengthHigh[5], 94);
    EXPECT_EQ(s1.MaxPwi, 80);
    EXPECT_EQ(s1.WindowSelect[1], -1);
    EXPECT_EQ(t.s().Specs[4].SolderPasteName.trimmed(), "PasteD");
    EXPECT_EQ(t.s().Specs[5].MaxPwi, 0);
    EXPECT_EQ(t.s().Specs[7].MaxPwi, 0);
}

TEST(SpecsFile, WriteIsByteExactAndMissingFileIsCreatedEmpty) {
    TestState t;
    // With no specs.cfg the read still succeeds and leaves an empty file behind.
    ASSERT_TRUE(ReadSpecsFile(t.s()));
    EXPECT_EQ(t.readFile("specs.cfg").size(), 0);

    QByteArray file;
    for (int i = 0; i < 10; ++i)
        file += rawSpec("SAC305", int16_t(210 + i), 0.5f * i);
    // Bytes after the tenth record are ignored on reading, so the write gives back exactly the ten
    // records.
    t.writeFile("specs.cfg", file + "tail");
    ASSERT_TRUE(ReadSpecsFile(t.s()));
    // Emptied first so the compare sees only what the write produces.
    t.writeFile("specs.cfg", "");
    ASSERT_TRUE(WriteSpecsFile(t.s()));
    EXPECT_EQ(t.readFile("specs.cfg"), file);
}

TEST(SpecsFile, NameIsCutOrPadded) {
    SpecRecord r;
    r.SolderPasteName = QStringLiteral("ABCDEFGHIJKL");
    EXPECT_EQ(r.SolderPasteName.text(), "ABCDEFGHIJ");
    r.SolderPasteName = QStringLiteral("ABC");
    EXPECT_EQ(r.SolderPasteName.text(), "ABC       ");
}

TEST(SpecsFile, SelectedSpecCopiesItsWindows) {
    TestState t;
    QByteArray file;
    for (int i = 0; i < 10; ++i)
        file += rawSpec("P", 217, 1.0f);
    t.writeFile("specs.cfg", file);
    ASSERT_TRUE(ReadSpecsFile(t.s()));
    // Index 0 selects Specs[1]; CaldroTempX10 is its fourth low limit, 217, in tenths, and the
    // peak limits are the sixth entries, 105 and 205.
    t.s().Options.SolderPasteIdx = 0;
    ASSERT_TRUE(CopySelectedSpecToOptions(t.s()));
    EXPECT_EQ(t.s().Options.CaldroTempX10, 2170);
    EXPECT_EQ(t.s().Options.TempRangeLow[1], 100);
    EXPECT_EQ(t.s().Options.TempRangeHigh[5], 204);
    EXPECT_EQ(t.s().Options.PeakTempLow, 105);
    EXPECT_EQ(t.s().Options.PeakTempHigh, 205);

    // An index that selects no specification copies nothing.
    for (int16_t bad : {int16_t(-1), int16_t(10), int16_t(12)}) {
        // Only 0 to 9 select a record; -1, 10 and 12 return false and leave CaldroTempX10 at 1.
        t.s().Options.SolderPasteIdx = bad;
        t.s().Options.CaldroTempX10 = 1;
        EXPECT_FALSE(CopySelectedSpecToOptions(t.s()));
        EXPECT_EQ(t.s().Options.CaldroTempX10, 1);
    }
}

// A fresh specs.cfg holds zeros: the views say the paste has no limits yet and where to set them.
TEST(SpecNotice, APasteWithoutLimitsIsNamedWithWhereToSetThem) {
    TestState t;
    AppState& s = t.s();
    // SolderPasteIdx 2 names record 3, shown as #3.
    s.Options.SolderPasteIdx = 2;
    s.Specs[3].SolderPasteName = QStringLiteral("SAC305");
    EXPECT_TRUE(SpecHasNoLimits(s.Specs[3]));
    EXPECT_EQ(
        NoLimitsNotice(s),
        QStringLiteral(
            "Solder paste #3 SAC305 has no limits yet: set in Full Tavo \u203A PWI Options"));
    // Any single non-zero temperature window entry, low or high, is enough to give the paste
    // limits.
    for (int k = 1; k <= 6; ++k) {
        for (bool high : {false, true}) {
            SpecRecord one = s.Specs[3];
            (high ? one.TempRangeHigh : one.TempRangeLow)[k] = 150;
            EXPECT_FALSE(SpecHasNoLimits(one)) << k << high;
        }
    }
    s.Specs[3].TempRangeLow[6] = 230; // the peak window set: the paste has limits
    EXPECT_TRUE(NoLimitsNotice(s).isEmpty());
    s.Options.SolderPasteIdx = 0; // another paste, still without
    // Record 1 has no name set, and the notice then names it by number only.
    EXPECT_EQ(NoLimitsNotice(s),
              QStringLiteral(
                  "Solder paste #1 has no limits yet: set in Full Tavo \u203A PWI Options"));
}
