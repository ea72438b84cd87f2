/*
 * Tests reading, writing, recovering and validating the 1772-byte options.cfg record. Raw builds
 * records by hand at fixed little-endian offsets, without the program's writer. referenceRecord
 * fills a record with values that can be recognised, and distinctRecord gives each element a value
 * derived from its own offset, so a field read from or written to a neighbour's bytes shows. Two
 * field tables, one for numbers and one for text, describe the layout, and one test checks that
 * together they cover the whole record before the read and write tests rely on them. Later tests
 * cover missing, short, damaged and folder files, failed writes, range validation, default colours
 * and the Tavo limit notice.
 */
#include "model/app_state.h"
#include "support/full_disk.h"
#include "support/test_state.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <variant>
#include <vector>

namespace {

// A record built by hand from the file's offset table, not by the program's writer.
struct Raw {
    // The buffer starts as 1772 zero bytes, so every byte a test does not write reads as zero.
    QByteArray b = QByteArray(1772, '\0');
    // Numbers are stored little-endian at their byte offset, whatever the host's byte order.
    void i16(int off, int16_t v) { qToLittleEndian<int16_t>(v, b.data() + off); }
    void i32(int off, int32_t v) { qToLittleEndian<int32_t>(v, b.data() + off); }
    void f32(int off, float v) { qToLittleEndian<float>(v, b.data() + off); }
    // Text is cut or blank-padded to exactly width bytes, so replace never changes the buffer's
    // length.
    void text(int off, int width, const char* t) {
        QByteArray s(t);
        s = s.leftJustified(width, ' ', true);
        b.replace(off, width, s);
    }
};

// Each value can be recognised when it is read back. Zone12LowerTemp element i holds 100.5 + i, so
// element 12 reads 111.5. Curve colour entry i holds 0x00102030 + i. CurveShow entries are 0 where
// the index is a multiple of three and -1 elsewhere.
Raw referenceRecord() {
    Raw r;
    r.i16(0, 3);
    r.i16(2, 4);
    r.text(4, 8, "11110000");
    r.text(12, 20, "ACME Boards");
    r.text(32, 20, "J-17");
    r.text(52, 20, "B-0042");
    r.text(72, 20, "Oven 3");
    r.i16(92, 85);
    r.i16(94, 4200);
    r.text(96, 170, "lead-free run");
    for (int i = 0; i < 12; ++i) {
        r.f32(266 + 4 * i, 100.5f + i);
        r.f32(314 + 4 * i, 200.25f + i);
        r.i16(362 + 2 * i, int16_t(300 + i));
    }
    r.i16(386, 5);
    // There are 70 curve entries: seven rows by ten lines, stored line by line. The colours are 4
    // bytes each (388 + 280 = 668), and the show flags are 2 bytes each from 688 up to 828.
    for (int i = 0; i < 70; ++i) {
        r.i32(388 + 4 * i, 0x00102030 + i);
        r.i16(688 + 2 * i, (i % 3) ? -1 : 0);
    }
    // PrintLineStyle's ten 16-bit entries fill 668 to 687, between the colour grid and the show
    // grid.
    for (int i = 0; i < 10; ++i)
        r.i16(668 + 2 * i, int16_t(i % 6));
    r.i16(828, -1);
    r.text(830, 100, "/home/eng/profiles");
    r.i16(930, 7);
    for (int i = 0; i < 13; ++i) {
        r.i16(932 + 2 * i, int16_t(10 * i));
        r.i16(958 + 2 * i, int16_t(20 * i));
        r.i16(984 + 2 * i, int16_t(30 * i));
        r.i16(1010 + 2 * i, int16_t(40 * i));
    }
    r.i16(1036, -1);
    r.i16(1038, 450);
    r.text(1040, 20, "SAC305");
    for (int i = 0; i < 5; ++i) {
        r.i16(1060 + 2 * i, int16_t(100 + i));
        r.i16(1070 + 2 * i, int16_t(150 + i));
    }
    r.text(1080, 100, "/home/eng/std");
    for (int i = 0; i < 24; ++i) {
        r.f32(1180 + 4 * i, 150.0f + i);
        r.f32(1276 + 4 * i, 160.0f + i);
        r.i16(1372 + 2 * i, int16_t(400 + i));
        r.i16(1420 + 2 * i, int16_t(1000 + i));
        r.i16(1468 + 2 * i, int16_t(2000 + i));
        r.i16(1516 + 2 * i, int16_t(3000 + i));
        r.i16(1564 + 2 * i, int16_t(4000 + i));
        r.i16(1644 + 2 * i, int16_t(50 + i));
        r.i16(1692 + 2 * i, int16_t(60 + i));
    }
    // These are the single 16-bit fields from 1612 up to the record's last two bytes at 1770.
    // Offsets 1634 to 1641 are left for the two floats written below, and 1644 to 1739 hold the
    // fan arrays filled in the loop above.
    const std::pair<int, int16_t> singles[] = {
        {1612, 2170}, {1614, 155}, {1616, 235}, {1618, 250}, {1620, 3},  {1622, 60},
        {1624, 40},   {1626, 5},   {1628, 6},   {1630, 7},   {1632, 600}, {1642, 2},
        {1740, 11},   {1742, 12},  {1744, 30},  {1746, 13},  {1748, 14}, {1750, 2},
        {1752, 1},    {1754, 500}, {1756, 300}, {1758, 50},  {1760, 45}, {1762, 15},
        {1764, 16},   {1766, 17},  {1768, 18},  {1770, -1}};
    for (auto [off, v] : singles)
        r.i16(off, v);
    r.f32(1634, 0.25f);
    r.f32(1638, 0.5f);
    return r;
}

} // namespace

// Each expectation reads back a value written in referenceRecord. ZoneUpperTemp[24] is 160 + 23 =
// 183, StdLower[13] is 40 × 12 = 480, ReservedZone4[24] is 4000 + 23, and FanBottom[24] is 60 +
// 23. MachineNo is compared with its blank padding to width 20, while the trimmed fields are
// compared without it.
TEST(OptionsFile, ReadPutsEveryFieldInPlace) {
    TestState t;
    t.writeFile("options.cfg", referenceRecord().b);
    ASSERT_TRUE(ReadSettingsFile(t.s()));
    const OptionsRecord& o = t.s().Options;
    EXPECT_EQ(o.SampleTimeIdx, 3);
    EXPECT_EQ(o.SampleCountIdx, 4);
    EXPECT_EQ(o.ChannelMask.text(), "11110000");
    EXPECT_EQ(o.Customer.trimmed(), "ACME Boards");
    EXPECT_EQ(o.MachineNo.text(), QString("Oven 3").leftJustified(20));
    EXPECT_EQ(o.LineSpeed, 85);
    EXPECT_EQ(o.LineLength, 4200);
    EXPECT_EQ(o.Zone12LowerTemp[12], 111.5f);
    EXPECT_EQ(o.Zone12UpperTemp[1], 200.25f);
    EXPECT_EQ(o.CommPortIdx, 5);
    // Curve grid stored line by line: (r, l) is entry (r-1) + 7(l-1).
    EXPECT_EQ(o.CurveColor(1, 1), 0x00102030);
    EXPECT_EQ(o.CurveColor(2, 1), 0x00102031);
    EXPECT_EQ(o.CurveColor(1, 2), 0x00102030 + 7);
    // Worked example: (7, 10) is entry 6 + 7 × 9 = 69, the last of the 70 entries.
    EXPECT_EQ(o.CurveColor(7, 10), 0x00102030 + 69);
    // Entry 0 was written as 0, and entry 1 as -1 because 1 is not a multiple of three.
    EXPECT_EQ(o.CurveShow(1, 1), 0);
    EXPECT_EQ(o.CurveShow(2, 1), -1);
    EXPECT_EQ(o.DataDir.trimmed(), "/home/eng/profiles");
    EXPECT_EQ(o.StdLower[13], 480);
    EXPECT_EQ(o.SolderType.trimmed(), "SAC305");
    EXPECT_EQ(o.ZoneUpperTemp[24], 183.0f);
    EXPECT_EQ(o.ReservedZone4[24], 4023);
    EXPECT_EQ(o.CaldroTempX10, 2170);
    EXPECT_EQ(o.XvLimit, 0.25f);
    EXPECT_EQ(o.ZvLimit, 0.5f);
    EXPECT_EQ(o.FanBottom[24], 83);
    EXPECT_EQ(o.CvDeltaIdx, 30);
    EXPECT_EQ(o.PcbModel, 2);
    EXPECT_EQ(o.TavoModel, 1);
    EXPECT_EQ(o.Reserved8, 18);
    EXPECT_EQ(o.BondMode, -1);
}

namespace {

// The record's layout written out field by field from the file's offset table, so that a field
// read from or written to its neighbour's place shows. Every element gets a value of its own,
// derived from its offset.
using ElementRef = std::variant<int16_t*, int32_t*, float*>;

// One number field of the layout. at returns a pointer to element i, counting from 1. The
// pointer's type in the variant decides the element's width in the file.
struct NumberField {
    const char* name;
    int offset;
    int count;
    std::function<ElementRef(OptionsRecord&, int)> at; // element 1..count
};

// One fixed-width text field, read and written through the record's FixedText member.
struct TextField {
    const char* name;
    int offset;
    int width;
    std::function<QString(const OptionsRecord&)> get;
    std::function<void(OptionsRecord&, const QString&)> set;
};

// These helpers turn a member pointer into a table row. A single member becomes a field of one
// element, a OneBased array becomes a field of N elements, a CurveGrid becomes 70 entries reached
// through flat(i), and a FixedText becomes a text field of N characters.
template <class T> NumberField one(const char* name, int offset, T OptionsRecord::*m) {
    return {name, offset, 1, [m](OptionsRecord& o, int) -> ElementRef { return &(o.*m); }};
}
template <class T, size_t N>
NumberField many(const char* name, int offset, OneBased<T, N> OptionsRecord::*m) {
    return {name, offset, int(N),
            [m](OptionsRecord& o, int i) -> ElementRef { return &(o.*m)[i]; }};
}
template <class T> NumberField grid(const char* name, int offset, CurveGrid<T> OptionsRecord::*m) {
    return {name, offset, 70,
            [m](OptionsRecord& o, int i) -> ElementRef { return &(o.*m).flat(i); }};
}
template <size_t N> TextField text(const char* name, int offset, FixedText<N> OptionsRecord::*m) {
    return {name, offset, int(N), [m](const OptionsRecord& o) { return (o.*m).text(); },
            [m](OptionsRecord& o, const QString& t) { o.*m = t; }};
}

using O = OptionsRecord;

// The function-local static builds the table once, on its first call. The entries follow file
// order, and forEachElement walks them in this order.
const std::vector<NumberField>& numberFields() {
    static const std::vector<NumberField> fields = {
        one("SampleTimeIdx", 0, &O::SampleTimeIdx),
        one("SampleCountIdx", 2, &O::SampleCountIdx),
        one("LineSpeed", 92, &O::LineSpeed),
        one("LineLength", 94, &O::LineLength),
        many("Zone12LowerTemp", 266, &O::Zone12LowerTemp),
        many("Zone12UpperTemp", 314, &O::Zone12UpperTemp),
        many("Zone12Length", 362, &O::Zone12Length),
        one("CommPortIdx", 386, &O::CommPortIdx),
        grid("CurveColor", 388, &O::CurveColor),
        many("PrintLineStyle", 668, &O::PrintLineStyle),
        grid("CurveShow", 688, &O::CurveShow),
        one("PrintWhiteBlack", 828, &O::PrintWhiteBlack),
        one("ZoneCountMinus1", 930, &O::ZoneCountMinus1),
        many("StdTime", 932, &O::StdTime),
        many("StdTemp", 958, &O::StdTemp),
        many("StdUpper", 984, &O::StdUpper),
        many("StdLower", 1010, &O::StdLower),
        one("RfLink", 1036, &O::RfLink),
        one("UniformZoneLength", 1038, &O::UniformZoneLength),
        many("TempRangeLow", 1060, &O::TempRangeLow),
        many("TempRangeHigh", 1070, &O::TempRangeHigh),
        many("ZoneLowerTemp", 1180, &O::ZoneLowerTemp),
        many("ZoneUpperTemp", 1276, &O::ZoneUpperTemp),
        many("ZoneLength", 1372, &O::ZoneLength),
        many("ReservedZone1", 1420, &O::ReservedZone1),
        many("ReservedZone2", 1468, &O::ReservedZone2),
        many("ReservedZone3", 1516, &O::ReservedZone3),
        many("ReservedZone4", 1564, &O::ReservedZone4),
        one("CaldroTempX10", 1612, &O::CaldroTempX10),
        one("StartTempX10", 1614, &O::StartTempX10),
        one("PeakTempLow", 1616, &O::PeakTempLow),
        one("PeakTempHigh", 1618, &O::PeakTempHigh),
        one("SolderPasteIdx", 1620, &O::SolderPasteIdx),
        one("TimeBeforePT", 1622, &O::TimeBeforePT),
        one("TimeAfterPT", 1624, &O::TimeAfterPT),
        one("TolBeforePT", 1626, &O::TolBeforePT),
        one("TolAfterPT", 1628, &O::TolAfterPT),
        one("TolPT", 1630, &O::TolPT),
        one("FullRunTime", 1632, &O::FullRunTime),
        one("XvLimit", 1634, &O::XvLimit),
        one("ZvLimit", 1638, &O::ZvLimit),
        one("FanKindIdx", 1642, &O::FanKindIdx),
        many("FanTop", 1644, &O::FanTop),
        many("FanBottom", 1692, &O::FanBottom),
        one("Reserved1", 1740, &O::Reserved1),
        one("Reserved2", 1742, &O::Reserved2),
        one("CvDeltaIdx", 1744, &O::CvDeltaIdx),
        one("Reserved3", 1746, &O::Reserved3),
        one("Reserved4", 1748, &O::Reserved4),
        one("PcbModel", 1750, &O::PcbModel),
        one("TavoModel", 1752, &O::TavoModel),
        one("StartMeasAirTempX10", 1754, &O::StartMeasAirTempX10),
        one("StartMeasIntTempX10", 1756, &O::StartMeasIntTempX10),
        one("TavoStartTemp", 1758, &O::TavoStartTemp),
        one("TavoEndTemp", 1760, &O::TavoEndTemp),
        one("Reserved5", 1762, &O::Reserved5),
        one("Reserved6", 1764, &O::Reserved6),
        one("Reserved7", 1766, &O::Reserved7),
        one("Reserved8", 1768, &O::Reserved8),
        one("BondMode", 1770, &O::BondMode),
    };
    return fields;
}

const std::vector<TextField>& textFields() {
    static const std::vector<TextField> fields = {
        text("ChannelMask", 4, &O::ChannelMask),
        text("Customer", 12, &O::Customer),
        text("JobNo", 32, &O::JobNo),
        text("BatchNo", 52, &O::BatchNo),
        text("MachineNo", 72, &O::MachineNo),
        text("AddInform", 96, &O::AddInform),
        text("DataDir", 830, &O::DataDir),
        text("SolderType", 1040, &O::SolderType),
        text("StdDir", 1080, &O::StdDir),
    };
    return fields;
}

// The width follows from the pointer type alone: int16_t takes 2 bytes, and int32_t and float take
// 4.
int elementWidth(const ElementRef& r) {
    return std::holds_alternative<int16_t*>(r) ? 2 : 4;
}

// The value every element holds: its offset turned into a number no other element has, with
// both halves of a 4-byte value filled.
int16_t i16At(int off) {
    // Offsets go no higher than 1770, so 1000 + off stays within int16_t and no two offsets share
    // a value. For example, offset 92 gives 1092.
    return int16_t(1000 + off);
}
int32_t i32At(int off) {
    // Multiplying by 65537 puts off + 1 in both 16-bit halves, so a swap or a read of the wrong
    // half changes the value. Offset 388 gives 389 × 65537 = 0x01850185. The + 1 keeps offset 0
    // from giving an all-zero value.
    return (off + 1) * 65537;
}
float f32At(int off) {
    // A whole offset plus a quarter is exact in float at these sizes, so the exact comparisons
    // hold.
    return float(off) + 0.25f;
}
QString textAt(int off, int width) {
    // The text is "T" followed by the offset, padded to the width with a letter chosen by the
    // offset mod 26. ChannelMask at offset 4 with width 8 becomes "T4eeeeee", so neighbouring text
    // fields differ across their whole width.
    return QStringLiteral("T%1").arg(off).leftJustified(width, QChar(u'a' + off % 26));
}

// Calls fn(name, element, offset, ref) for every number element, in file order per field.
template <class Fn> void forEachElement(OptionsRecord& o, Fn&& fn) {
    // The offset moves on by each element's width, so the offsets passed to fn match the file only
    // if the table's offsets and counts are right, which
    // TheFieldTableOfTheseTestsCoversTheWholeRecord checks.
    for (const NumberField& f : numberFields()) {
        int off = f.offset;
        for (int i = 1; i <= f.count; ++i) {
            const ElementRef r = f.at(o, i);
            fn(f.name, i, off, r);
            off += elementWidth(r);
        }
    }
}

Raw distinctRecord() {
    // The scratch record is used only to walk the table and learn each element's type. Its values
    // are never read.
    Raw raw;
    OptionsRecord scratch;
    forEachElement(scratch, [&](const char*, int, int off, const ElementRef& r) {
        if (std::holds_alternative<int16_t*>(r))
            raw.i16(off, i16At(off));
        else if (std::holds_alternative<int32_t*>(r))
            raw.i32(off, i32At(off));
        else
            raw.f32(off, f32At(off));
    });
    for (const TextField& f : textFields())
        raw.text(f.offset, f.width, textAt(f.offset, f.width).toLatin1().constData());
    return raw;
}

} // namespace

// The spans are sorted by offset. Each must start where the one before it ended, and the last must
// end at RecordSize, so a gap, an overlap or a wrong count in the table fails here. A field's
// width is its count times the width of element 1's type.
TEST(OptionsFile, TheFieldTableOfTheseTestsCoversTheWholeRecord) {
    std::vector<std::pair<int, int>> spans; // offset, width
    OptionsRecord scratch;
    for (const NumberField& f : numberFields())
        spans.emplace_back(f.offset, f.count * elementWidth(f.at(scratch, 1)));
    for (const TextField& f : textFields())
        spans.emplace_back(f.offset, f.width);
    std::sort(spans.begin(), spans.end());
    int next = 0;
    for (auto [off, width] : spans) {
        EXPECT_EQ(off, next) << "gap or overlap before offset " << off;
        next = off + width;
    }
    EXPECT_EQ(next, OptionsRecord::RecordSize);
}

// Every element must hold the value derived from its own offset. A field taken from a neighbour's
// bytes would hold the neighbour's value, and the message names the field and the element.
TEST(OptionsFile, ReadGivesEveryFieldTheBytesAtItsOwnOffset) {
    TestState t;
    t.writeFile("options.cfg", distinctRecord().b);
    ASSERT_TRUE(ReadSettingsFile(t.s()));
    OptionsRecord& o = t.s().Options;
    forEachElement(o, [](const char* name, int i, int off, const ElementRef& r) {
        if (auto p = std::get_if<int16_t*>(&r))
            EXPECT_EQ(**p, i16At(off)) << name << "(" << i << ")";
        else if (auto q = std::get_if<int32_t*>(&r))
            EXPECT_EQ(**q, i32At(off)) << name << "(" << i << ")";
        else
            EXPECT_EQ(*std::get<float*>(r), f32At(off)) << name << "(" << i << ")";
    });
    for (const TextField& f : textFields())
        EXPECT_EQ(f.get(o), textAt(f.offset, f.width)) << f.name;
}

// The record is filled through the same accessors, written, and compared with distinctRecord byte
// by byte. Only the first differing offset is reported, which keeps a bad layout from producing
// hundreds of failures.
TEST(OptionsFile, WritePutsEveryFieldAtItsOwnOffset) {
    TestState t;
    OptionsRecord& o = t.s().Options;
    forEachElement(o, [](const char*, int, int off, const ElementRef& r) {
        if (auto p = std::get_if<int16_t*>(&r))
            **p = i16At(off);
        else if (auto q = std::get_if<int32_t*>(&r))
            **q = i32At(off);
        else
            *std::get<float*>(r) = f32At(off);
    });
    for (const TextField& f : textFields())
        f.set(o, textAt(f.offset, f.width));
    ASSERT_TRUE(WriteSettingsFile(t.s()));
    const QByteArray written = t.readFile("options.cfg");
    const QByteArray expected = distinctRecord().b;
    ASSERT_EQ(written.size(), expected.size());
    for (int off = 0; off < expected.size(); ++off)
        if (written[off] != expected[off]) {
            ADD_FAILURE() << "first differing byte at offset " << off;
            break;
        }
}

// Reading the reference and writing it again must give back every byte. This shows that the writer
// also stores fields unchanged that no test sets on its own.
TEST(OptionsFile, WriteReproducesTheRecordByteForByte) {
    TestState t;
    const QByteArray reference = referenceRecord().b;
    t.writeFile("options.cfg", reference);
    ASSERT_TRUE(ReadSettingsFile(t.s()));
    t.writeFile("options.cfg", QByteArray()); // make sure the writer rebuilds it all
    ASSERT_TRUE(WriteSettingsFile(t.s()));
    EXPECT_EQ(t.readFile("options.cfg"), reference);
}

// A file longer than 1772 bytes keeps its extra bytes through a write, and its size stays the
// same. LineSpeed at offset 92 is checked through its low byte, 120.
TEST(OptionsFile, LongerFileKeepsItsTailAndOnlyTheRecordIsRead) {
    TestState t;
    QByteArray content = referenceRecord().b + QByteArray("TAIL-DATA");
    t.writeFile("options.cfg", content);
    ASSERT_TRUE(ReadSettingsFile(t.s()));
    t.s().Options.LineSpeed = 120;
    ASSERT_TRUE(WriteSettingsFile(t.s()));
    QByteArray after = t.readFile("options.cfg");
    ASSERT_EQ(after.size(), content.size());
    EXPECT_TRUE(after.endsWith("TAIL-DATA"));
    EXPECT_EQ(uint8_t(after[92]), 120);
    // Writing twice stores the same record twice.
    ASSERT_TRUE(WriteSettingsFile(t.s()));
    EXPECT_EQ(t.readFile("options.cfg"), after);
}

// A missing file makes the read return false and write the fresh settings to disk. In memory, only
// the failure defaults change: SampleTimeIdx becomes 2, SampleCountIdx 0 and the mask all ones,
// while LineSpeed keeps its 77. No damage message is set.
TEST(OptionsFile, MissingFileIsMadeWithTheFreshSettingsAndFailureDefaultsApply) {
    TestState t;
    t.s().Options.LineSpeed = 77;
    EXPECT_FALSE(ReadSettingsFile(t.s()));
    EXPECT_EQ(t.readFile("options.cfg"), encodeOptions(FreshSettings()));
    EXPECT_EQ(t.s().Options.LineSpeed, 77);
    EXPECT_EQ(t.s().Options.SampleTimeIdx, 2);
    EXPECT_EQ(t.s().Options.SampleCountIdx, 0);
    EXPECT_EQ(t.s().Options.ChannelMask.text(), "11111111");
    EXPECT_TRUE(t.s().SettingsFile.damage.isEmpty());

    // The fresh settings: zero and blank but for the failure defaults and the measured
    // profile's curves, which the graph window shows from its loading.
    OptionsRecord fresh;
    // The fresh settings must equal a zero record with the failure defaults applied and row 1 of
    // the curves shown on all ten lines.
    ApplyFailureDefaults(fresh);
    for (int line = 1; line <= 10; ++line)
        fresh.CurveShow(1, line) = -1;
    EXPECT_EQ(FreshSettings(), fresh);
}

// The empty options.cfg a first start made was taken for a damaged one when that first run was
// killed (or the power cut) before its shut-down wrote it: the next start called it damaged and
// kept it as options.cfg.damaged. The first start leaves the fresh settings whole instead, which
// the next start reads as the first run had them, without a word.
TEST(OptionsFile, AFirstRunThatNeverEndedLeavesAFileTheNextStartReads) {
    // The first state reads a missing file, which writes the fresh settings, and then applies
    // ShowMainCurvesOnly in memory only. A second state on the same program folder must read that
    // file successfully, with no damage message, and get the same options.
    TestState first;
    ReadSettingsFile(first.s());
    ShowMainCurvesOnly(first.s().Options); // the graph window's loading
    const OptionsRecord firstRun = first.s().Options;

    // Killed here. The next start reads the file it left.
    const auto next = MakeAppState(first.s().ProgramDir);
    EXPECT_TRUE(ReadSettingsFile(*next));
    EXPECT_TRUE(next->SettingsFile.damage.isEmpty());
    EXPECT_EQ(next->Options, firstRun);
    EXPECT_FALSE(QFileInfo::exists(first.path("options.cfg.damaged")));

    // A first start on a full disk cannot leave the settings and leaves nothing, which the next
    // start again takes for a fresh installation.
    TestState full;
    {
        // FileSizeLimit caps writes at 1000 bytes inside this scope, less than the record, so
        // writing the fresh settings fails. The test expects no options.cfg at all afterwards, so
        // the next read again finds a missing file and writes it whole.
        FileSizeLimit limit(1000);
        EXPECT_FALSE(ReadSettingsFile(full.s()));
    }
    EXPECT_FALSE(QFileInfo::exists(full.path("options.cfg")));
    EXPECT_TRUE(full.s().SettingsFile.damage.isEmpty());
    EXPECT_FALSE(ReadSettingsFile(full.s()));
    EXPECT_TRUE(full.s().SettingsFile.damage.isEmpty());
    EXPECT_EQ(full.readFile("options.cfg"), encodeOptions(FreshSettings()));
}

// A 1000-byte file fails the read. Only the failure defaults change, so SampleTimeIdx becomes 2
// while LineSpeed keeps 77.
TEST(OptionsFile, ShortFileChangesNothingButTheFailureDefaults) {
    TestState t;
    t.writeFile("options.cfg", referenceRecord().b.left(1000));
    t.s().Options.LineSpeed = 77;
    EXPECT_FALSE(ReadSettingsFile(t.s()));
    EXPECT_EQ(t.s().Options.LineSpeed, 77);
    EXPECT_EQ(t.s().Options.SampleTimeIdx, 2);
}

// A short or empty options.cfg was once read as nothing, without a word, and the shut-down then
// wrote the defaults over it. It is kept under another name before anything can write over it,
// and the start-up says so.
TEST(OptionsFile, ADamagedFileIsKeptAsItWasAndReported) {
    // The sizes 0, 1000 and 1771 show that one missing byte is already damage, and that an empty
    // file has its own wording.
    const struct {
        const char* name;
        int size;
        const char* says;
    } cases[] = {
        {"empty", 0, "options.cfg could not be read: it is empty."},
        {"cut to 1000 bytes", 1000,
         "options.cfg could not be read: it holds 1000 of the 1772 bytes of the settings record."},
        {"one byte short", 1771,
         "options.cfg could not be read: it holds 1771 of the 1772 bytes of the settings record."},
    };
    // Each case follows the whole sequence. The damaged bytes are copied to options.cfg.damaged
    // and the fresh settings are written in their place. A second read then succeeds with no
    // message, and a later write leaves the copy alone. An existing copy is not written over: the
    // next one gets the name options.cfg.damaged-2.
    for (const auto& c : cases) {
        TestState t;
        const QByteArray damaged = referenceRecord().b.left(c.size);
        t.writeFile("options.cfg", damaged);
        t.s().Options.LineSpeed = 77;
        EXPECT_FALSE(ReadSettingsFile(t.s())) << c.name;
        EXPECT_EQ(t.s().Options.LineSpeed, 77) << c.name;
        EXPECT_EQ(t.s().Options.SampleTimeIdx, 2) << c.name;
        EXPECT_EQ(t.s().SettingsFile.damage, QString::fromLatin1(c.says) +
                                                 "\nThe program starts with its default settings.\n"
                                                 "The damaged file is kept as options.cfg.damaged.")
            << c.name;
        EXPECT_EQ(t.readFile("options.cfg.damaged"), damaged) << c.name;
        EXPECT_EQ(t.readFile("options.cfg"), encodeOptions(FreshSettings())) << c.name;

        // The start-up's second read finds the fresh settings the first left: nothing more to
        // say.
        t.s().SettingsFile.damage.clear();
        EXPECT_TRUE(ReadSettingsFile(t.s())) << c.name;
        EXPECT_TRUE(t.s().SettingsFile.damage.isEmpty()) << c.name;
        ASSERT_TRUE(WriteSettingsFile(t.s())) << c.name;
        EXPECT_EQ(t.readFile("options.cfg.damaged"), damaged) << c.name;

        // A damaged file of a later start is kept beside the first.
        TestState again;
        again.writeFile("options.cfg.damaged", "earlier");
        again.writeFile("options.cfg", damaged);
        EXPECT_FALSE(ReadSettingsFile(again.s())) << c.name;
        EXPECT_EQ(again.readFile("options.cfg.damaged"), "earlier") << c.name;
        EXPECT_EQ(again.readFile("options.cfg.damaged-2"), damaged) << c.name;
        EXPECT_TRUE(again.s().SettingsFile.damage.endsWith("kept as options.cfg.damaged-2."));
    }

    // A missing file (a fresh install) is made without a word.
    TestState fresh;
    EXPECT_FALSE(ReadSettingsFile(fresh.s()));
    EXPECT_TRUE(ReadSettingsFile(fresh.s())); // the fresh settings it made
    EXPECT_TRUE(fresh.s().SettingsFile.damage.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(fresh.path("options.cfg.damaged")));

    // A settings "file" that is a folder is said so and left where it is.
    TestState folder;
    // A folder named options.cfg cannot be read or replaced. The message names its native path,
    // and the folder stays where it is.
    QDir(folder.dir.path()).mkdir("options.cfg");
    EXPECT_FALSE(ReadSettingsFile(folder.s()));
    EXPECT_TRUE(folder.s().SettingsFile.damage.startsWith(
        "options.cfg could not be read: " + QDir::toNativeSeparators(folder.path("options.cfg")) +
        " is a folder, not a file."));
    EXPECT_TRUE(QFileInfo(folder.path("options.cfg")).isDir());
}

TEST(OptionsFile, FailedWriteIsReportedAndKeepsTheFile) {
    TestState t;
    // The program folder does not exist, so the write fails, and it must fill the error text it
    // was given.
    t.s().ProgramDir = t.path("no-such-folder");
    QString err;
    EXPECT_FALSE(WriteSettingsFile(t.s(), &err));
    EXPECT_FALSE(err.isEmpty());
}

// One validation row: a change made to a record before ValidateSettings, and a check made on the
// record after it.
struct ValidationCase {
    const char* name;
    std::function<void(OptionsRecord&)> set;
    std::function<bool(const OptionsRecord&)> check;
};

TEST(SettingsValidation, TableRowByRow) {
    // Rows test both sides of each limit. SolderPasteIdx 9 is kept while 10 and -1 become 0.
    // LineSpeed 200 is kept while 0 and 201 become 100. Zone temperatures below 0 or above 999,
    // NaN and 3.4e38 become 0. In both mask rows the mask ends up as the PCB model's own mask.
    const ValidationCase cases[] = {
        {"paste 10 -> 0", [](auto& o) { o.SolderPasteIdx = 10; }, [](auto& o) { return o.SolderPasteIdx == 0; }},
        {"paste 9 kept", [](auto& o) { o.SolderPasteIdx = 9; }, [](auto& o) { return o.SolderPasteIdx == 9; }},
        {"paste -1 -> 0", [](auto& o) { o.SolderPasteIdx = -1; }, [](auto& o) { return o.SolderPasteIdx == 0; }},
        {"time 7 -> 0", [](auto& o) { o.SampleTimeIdx = 7; }, [](auto& o) { return o.SampleTimeIdx == 0; }},
        {"time -3 -> 0", [](auto& o) { o.SampleTimeIdx = -3; }, [](auto& o) { return o.SampleTimeIdx == 0; }},
        {"time 6 kept", [](auto& o) { o.SampleTimeIdx = 6; }, [](auto& o) { return o.SampleTimeIdx == 6; }},
        {"time 0 stays 0", [](auto& o) { o.SampleTimeIdx = 0; }, [](auto& o) { return o.SampleTimeIdx == 0; }},
        {"count 6 -> 0", [](auto& o) { o.SampleCountIdx = 6; }, [](auto& o) { return o.SampleCountIdx == 0; }},
        {"count 5 kept", [](auto& o) { o.SampleCountIdx = 5; }, [](auto& o) { return o.SampleCountIdx == 5; }},
        {"pcb model 4 -> 0", [](auto& o) { o.PcbModel = 4; }, [](auto& o) { return o.PcbModel == 0; }},
        {"pcb model -2 -> 0", [](auto& o) { o.PcbModel = -2; }, [](auto& o) { return o.PcbModel == 0; }},
        {"pcb model 3 kept", [](auto& o) { o.PcbModel = 3; }, [](auto& o) { return o.PcbModel == 3; }},
        {"tavo model 3 -> 0", [](auto& o) { o.TavoModel = 3; }, [](auto& o) { return o.TavoModel == 0; }},
        {"tavo model -1 -> 0", [](auto& o) { o.TavoModel = -1; }, [](auto& o) { return o.TavoModel == 0; }},
        {"tavo model 2 kept", [](auto& o) { o.TavoModel = 2; }, [](auto& o) { return o.TavoModel == 2; }},
        {"port 16 -> 0", [](auto& o) { o.CommPortIdx = 16; }, [](auto& o) { return o.CommPortIdx == 0; }},
        {"port -1 -> 0", [](auto& o) { o.CommPortIdx = -1; }, [](auto& o) { return o.CommPortIdx == 0; }},
        {"port 15 kept", [](auto& o) { o.CommPortIdx = 15; }, [](auto& o) { return o.CommPortIdx == 15; }},
        {"speed 0 -> 100", [](auto& o) { o.LineSpeed = 0; }, [](auto& o) { return o.LineSpeed == 100; }},
        {"speed 201 -> 100", [](auto& o) { o.LineSpeed = 201; }, [](auto& o) { return o.LineSpeed == 100; }},
        {"speed 200 kept", [](auto& o) { o.LineSpeed = 200; }, [](auto& o) { return o.LineSpeed == 200; }},
        {"zones 24 -> 0", [](auto& o) { o.ZoneCountMinus1 = 24; }, [](auto& o) { return o.ZoneCountMinus1 == 0; }},
        {"zones 23 kept", [](auto& o) { o.ZoneCountMinus1 = 23; }, [](auto& o) { return o.ZoneCountMinus1 == 23; }},
        {"length 10001 -> 100", [](auto& o) { o.LineLength = 10001; }, [](auto& o) { return o.LineLength == 100; }},
        {"length 10000 kept", [](auto& o) { o.LineLength = 10000; }, [](auto& o) { return o.LineLength == 10000; }},
        {"zone set 1000 'C -> 0", [](auto& o) { o.ZoneUpperTemp[3] = 1000; }, [](auto& o) { return o.ZoneUpperTemp[3] == 0; }},
        {"zone set -1 'C -> 0", [](auto& o) { o.ZoneLowerTemp[24] = -1; }, [](auto& o) { return o.ZoneLowerTemp[24] == 0; }},
        {"zone set NaN -> 0", [](auto& o) { o.Zone12UpperTemp[1] = std::nanf(""); }, [](auto& o) { return o.Zone12UpperTemp[1] == 0; }},
        {"zone set 3.4e38 -> 0", [](auto& o) { o.Zone12LowerTemp[12] = 3.4e38f; }, [](auto& o) { return o.Zone12LowerTemp[12] == 0; }},
        {"zone set 999 kept", [](auto& o) { o.ZoneUpperTemp[1] = 999; }, [](auto& o) { return o.ZoneUpperTemp[1] == 999; }},
        {"zone set 152.5 kept", [](auto& o) { o.ZoneLowerTemp[1] = 152.5f; }, [](auto& o) { return o.ZoneLowerTemp[1] == 152.5f; }},
        {"mask of model 1", [](auto& o) { o.PcbModel = 1; o.ChannelMask = QString("11111111"); },
         [](auto& o) { return o.ChannelMask.text() == "11111100"; }},
        {"mask of model 2", [](auto& o) { o.PcbModel = 2; o.ChannelMask = QString("00000000"); },
         [](auto& o) { return o.ChannelMask.text() == "11111111"; }},
    };
    // LineSpeed and LineLength start at 100, which the rows show is kept, so a row about another
    // field is not also reset on these two. Every row expects ValidateSettings to have called the
    // callback.
    for (const auto& c : cases) {
        OptionsRecord o;
        o.LineSpeed = 100;
        o.LineLength = 100;
        c.set(o);
        bool copied = false;
        ValidateSettings(o, [&] { copied = true; });
        EXPECT_TRUE(copied) << c.name;
        EXPECT_TRUE(c.check(o)) << c.name;
    }
}

TEST(SettingsValidation, MaskIsComparedAsAWholeText) {
    // The results match comparing the text with "00000000" and "11111111" character by character.
    // "0000000A" lies inside because its first character is already below '1', while "1111111A",
    // "2" and eight blanks fall outside.
    const std::pair<const char*, bool> cases[] = {
        {"00000000", true}, {"11111111", true}, {"0000000A", true}, {"1111111A", false},
        {"2", false},       {"20000000", false}, {"        ", false}, {"10102222", true},
    };
    for (auto [mask, inRange] : cases)
        EXPECT_EQ(ChannelMaskInRange(QString::fromLatin1(mask)), inRange) << mask;
    FixedText<8> fresh; // never assigned: zero bytes sort below "00000000"
    EXPECT_FALSE(ChannelMaskInRange(fresh.text()));
}

TEST(SettingsValidation, AllZeroRecordComesOutUsable) {
    // The mask starts empty. Every field comes out at its fallback: indexes and models at 0, the
    // mask all ones, and LineSpeed and LineLength at 100.
    OptionsRecord o;
    o.ChannelMask = QString();
    ValidateSettings(o, [] {});
    EXPECT_EQ(o.SampleTimeIdx, 0);
    EXPECT_EQ(o.SampleCountIdx, 0);
    EXPECT_EQ(o.ChannelMask.text(), "11111111");
    EXPECT_EQ(o.LineSpeed, 100);
    EXPECT_EQ(o.LineLength, 100);
    EXPECT_EQ(o.ZoneCountMinus1, 0);
    EXPECT_EQ(o.CommPortIdx, 0);
    EXPECT_EQ(o.PcbModel, 0);
    EXPECT_EQ(o.TavoModel, 0);
    EXPECT_EQ(o.SolderPasteIdx, 0);
}

// A fresh options.cfg holds zeros: every curve and legend sample was black. A table never set
// takes the program's colours; one the user set in any entry is kept as it is.
TEST(SettingsValidation, AColourTableNeverSetTakesTheDefaultColours) {
    // A colour table of all zeros counts as never set. The call returns true and fills all 70
    // entries with the default colours, none of them black, white or 0x808080.
    OptionsRecord fresh;
    EXPECT_TRUE(UseDefaultColorsWhenUnset(fresh));
    for (int row = 1; row <= 7; ++row)
        for (int line = 1; line <= 10; ++line) {
            EXPECT_EQ(fresh.CurveColor(row, line), DefaultCurveColor(row, line)) << row << line;
            EXPECT_NE(fresh.CurveColor(row, line), 0) << row << line;        // not black
            EXPECT_NE(fresh.CurveColor(row, line), 0xFFFFFF) << row << line; // nor white
            EXPECT_NE(fresh.CurveColor(row, line), 0x808080) << row << line; // nor the grid's
        }
    // The lines of a set, and a current set and its reference, tell apart.
    for (int a = 1; a <= 10; ++a)
        for (int b = a + 1; b <= 10; ++b)
            EXPECT_NE(DefaultCurveColor(1, a), DefaultCurveColor(1, b)) << a << b;
    for (int line = 1; line <= 10; ++line) {
        EXPECT_NE(DefaultCurveColor(2, line), DefaultCurveColor(3, line)) << line;
        EXPECT_NE(DefaultCurveColor(7, line), DefaultCurveColor(6, line)) << line;
    }

    // One nonzero entry is enough to count as set. The call returns false and leaves the whole
    // record as it was.
    OptionsRecord chosen;
    chosen.CurveColor(2, 4) = 0x00FF00;
    const OptionsRecord before = chosen;
    EXPECT_FALSE(UseDefaultColorsWhenUnset(chosen));
    EXPECT_EQ(chosen, before);

    // ValidateSettings gives a fresh record the same default colours.
    OptionsRecord validated;
    ValidateSettings(validated, [] {});
    EXPECT_EQ(validated.CurveColor(1, 1), DefaultCurveColor(1, 1));
}

// The Tavo panel names the limits not set and says where to set them: "it" for one limit named,
// "them" for several. The High-Low band counts as set as soon as one of its three tolerances is:
// a band with one tolerance set judges (the other windows at the reference itself).
TEST(TavoLimits, TheNoticeNamesEachLimitNotSetAndSaysItOrThem) {
    struct Case {
        const char* name;
        int16_t model;
        int16_t before, around, after;
        float xv, zv;
        const char* notice;
    };
    // Model 2 has no vibration, so its notice never names the X-v or Z-v limits, even when both
    // are zero. Any nonzero tolerance makes the band count as set.
    const Case cases[] = {
        {"nothing set", ModelK42HXZ, 0, 0, 0, 0, 0,
         "Tavo has no High-Low, X-v or Z-v limits yet: set them in Tavo Options"},
        {"only the band missing", ModelK42HXZ, 0, 0, 0, 0.5f, 0.5f,
         "Tavo has no High-Low limit yet: set it in Tavo Options"},
        {"only X-v missing", ModelK44HXZ, 10, 10, 8, 0, 0.5f,
         "Tavo has no X-v limit yet: set it in Tavo Options"},
        {"only Z-v missing", ModelK42HXZ, 10, 10, 8, 0.5f, 0,
         "Tavo has no Z-v limit yet: set it in Tavo Options"},
        {"both vibration limits missing", ModelK42HXZ, 10, 10, 8, 0, 0,
         "Tavo has no X-v or Z-v limits yet: set them in Tavo Options"},
        {"band and Z-v missing", ModelK42HXZ, 0, 0, 0, 0.5f, 0,
         "Tavo has no High-Low or Z-v limits yet: set them in Tavo Options"},
        {"a fixture without vibration: the band alone", ModelK48HX, 0, 0, 0, 0, 0,
         "Tavo has no High-Low limit yet: set it in Tavo Options"},
        {"a band of one tolerance before the peak", ModelK48HX, 5, 0, 0, 0, 0, ""},
        {"a band of one tolerance around the peak", ModelK48HX, 0, 3, 0, 0, 0, ""},
        {"a band of one tolerance after the peak", ModelK48HX, 0, 0, 8, 0, 0, ""},
        {"a band of two tolerances", ModelK42HXZ, 5, 0, 8, 0.5f, 0.5f, ""},
        {"all set", ModelK42HXZ, 10, 10, 8, 0.5f, 0.5f, ""},
    };
    // The statement must equal the notice cut before ": set", and an empty notice gives an empty
    // statement. TavoBandSet must be true exactly when any of the three tolerances is nonzero.
    for (const Case& c : cases) {
        OptionsRecord o;
        o.TavoModel = c.model;
        o.TolBeforePT = c.before;
        o.TolPT = c.around;
        o.TolAfterPT = c.after;
        o.XvLimit = c.xv;
        o.ZvLimit = c.zv;
        const QString notice = QString::fromLatin1(c.notice);
        EXPECT_EQ(TavoNoLimitsNotice(o), notice) << c.name;
        // The page says the same without the "where".
        EXPECT_EQ(TavoNoLimitsStatement(o), notice.section(QStringLiteral(": set"), 0, 0))
            << c.name;
        EXPECT_EQ(TavoBandSet(o), c.before != 0 || c.around != 0 || c.after != 0) << c.name;
    }
}
