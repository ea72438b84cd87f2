// "OK" of the product-information window without the window: the checks of every typed box and
// the copy of the checked values into the settings, the header and the factory read-outs.

#include "app/product_inform.h"
#include "device/factory_fields.h"
#include "model/app_state.h"
#include "support/test_state.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace inform;

namespace {

// Four zones, every box holding a number its field takes.
ProductEntries fourZones() {
    ProductEntries t;
    t.customer = QStringLiteral("ACME");
    t.lineSpeed = QStringLiteral("80");
    t.zoneCountMinus1 = 3;
    t.uniformZoneLength = QStringLiteral("300");
    for (size_t i = 0; i < 24; ++i) {
        t.topFan[i] = QString::number(10 + i);
        t.upper[i] = QString::number(200 + i);
        t.lower[i] = QString::number(100 + i);
        t.bottomFan[i] = QString::number(20 + i);
        t.length[i] = QStringLiteral("300");
    }
    t.startTemp = QStringLiteral("15");
    t.startMeasAirTemp = QStringLiteral("45.5");
    t.startMeasIntTemp = QStringLiteral("60");
    return t;
}

} // namespace

TEST(ProductEntries, EveryBoxIsRefusedByItsNameWithWhatItTakes) {
    struct Case {
        const char* what;
        std::function<void(ProductEntries&)> type;
        ProductBox box;
        int zone;
        const char* message;
    };
    const Case cases[] = {
        {"a word as line speed", [](ProductEntries& t) { t.lineSpeed = "abc"; },
         ProductBox::LineSpeed, 0, "Line Speed is not a number !"},
        {"an empty line speed", [](ProductEntries& t) { t.lineSpeed = ""; }, ProductBox::LineSpeed,
         0, "Line Speed is not a number !"},
        {"a line speed with a word after it", [](ProductEntries& t) { t.lineSpeed = "85abc"; },
         ProductBox::LineSpeed, 0, "Line Speed is not a number !"},
        {"a negative line speed", [](ProductEntries& t) { t.lineSpeed = "-5"; },
         ProductBox::LineSpeed, 0, "Line Speed is out of range !\nAllowed: 0 to 200 cm/min"},
        {"a line speed that rounds below 0", [](ProductEntries& t) { t.lineSpeed = "-0.6"; },
         ProductBox::LineSpeed, 0, "Line Speed is out of range !\nAllowed: 0 to 200 cm/min"},
        {"a uniform zone length beyond its field",
         [](ProductEntries& t) { t.uniformZoneLength = "1e6"; }, ProductBox::ZoneLength, 0,
         "Zone Length is out of range !\nAllowed: 0 to 32767 mm"},
        {"a zone length beyond its field", [](ProductEntries& t) { t.length[1] = "99999"; },
         ProductBox::Length, 2, "Length(mm) of Z2 is out of range !\nAllowed: 0 to 32767 mm"},
        {"a negative zone length", [](ProductEntries& t) { t.length[0] = "-10"; },
         ProductBox::Length, 1, "Length(mm) of Z1 is out of range !\nAllowed: 0 to 32767 mm"},
        {"zone lengths adding up past the line length",
         [](ProductEntries& t) { t.length[0] = "32000"; }, ProductBox::Length, 4,
         "Length(mm) of Z4 is out of range !\nAllowed: 0 to 167 mm\nThe zone lengths add up to "
         "the Line Length, which is at most 32767 mm."},
        {"a word as fan value", [](ProductEntries& t) { t.topFan[0] = "fast"; }, ProductBox::TopFan,
         1, "Top Fan of Z1 is not a number !"},
        {"a fan value beyond its field, in %",
         [](ProductEntries& t) {
             t.fanKindIdx = 1;
             t.bottomFan[1] = "40000";
         },
         ProductBox::BottomFan, 2, "Bottom Fan of Z2 is out of range !\nAllowed: 0 to 32767 %"},
        {"a word as set temperature", [](ProductEntries& t) { t.upper[1] = "abc"; },
         ProductBox::Upper, 2, "Top('C) of Z2 is not a number !"},
        {"a set temperature with a word in it", [](ProductEntries& t) { t.lower[0] = "2x0"; },
         ProductBox::Lower, 1, "Bottom('C) of Z1 is not a number !"},
        // The zone grids and the page show three digits: 9999 once showed as "999".
        {"a set temperature of four digits", [](ProductEntries& t) { t.upper[2] = "9999"; },
         ProductBox::Upper, 3, "Top('C) of Z3 is out of range !\nAllowed: 0 to 999 'C"},
        {"a set temperature of five digits", [](ProductEntries& t) { t.upper[0] = "99999"; },
         ProductBox::Upper, 1, "Top('C) of Z1 is out of range !\nAllowed: 0 to 999 'C"},
        {"a set temperature that rounds past three digits",
         [](ProductEntries& t) { t.lower[1] = "999.5"; }, ProductBox::Lower, 2,
         "Bottom('C) of Z2 is out of range !\nAllowed: 0 to 999 'C"},
        {"a negative set temperature", [](ProductEntries& t) { t.lower[3] = "-20"; },
         ProductBox::Lower, 4, "Bottom('C) of Z4 is out of range !\nAllowed: 0 to 999 'C"},
        // A number too large for a double is a number out of range, not "not a number".
        {"a set temperature past what a double holds",
         [](ProductEntries& t) { t.upper[1] = "1e400"; }, ProductBox::Upper, 2,
         "Top('C) of Z2 is out of range !\nAllowed: 0 to 999 'C"},
        {"a negative set temperature past what a double holds",
         [](ProductEntries& t) { t.lower[0] = "-1e400"; }, ProductBox::Lower, 1,
         "Bottom('C) of Z1 is out of range !\nAllowed: 0 to 999 'C"},
        {"a zone length past what a double holds", [](ProductEntries& t) { t.length[2] = "1e400"; },
         ProductBox::Length, 3, "Length(mm) of Z3 is out of range !\nAllowed: 0 to 32767 mm"},
        {"an air temperature beyond its tenths",
         [](ProductEntries& t) { t.startMeasAirTemp = "3300"; }, ProductBox::StartMeasAirTemp, 0,
         "Start Measuring Air Temp is out of range !\nAllowed: -3276.8 to 3276.7 'C"},
        {"an air temperature that rounds past its tenths",
         [](ProductEntries& t) { t.startMeasAirTemp = "3276.76"; }, ProductBox::StartMeasAirTemp, 0,
         "Start Measuring Air Temp is out of range !\nAllowed: -3276.8 to 3276.7 'C"},
        {"a word as internal temperature", [](ProductEntries& t) { t.startMeasIntTemp = "warm"; },
         ProductBox::StartMeasIntTemp, 0, "Start Measuring Internal Temp is not a number !"},
        {"a start temperature beyond its tenths", [](ProductEntries& t) { t.startTemp = "4000"; },
         ProductBox::StartTemp, 0, "Start Temp is out of range !\nAllowed: -3276.8 to 3276.7 'C"},
        // Boxes of zones past the count take no part, whatever they hold.
        {"a hidden zone's box is no matter",
         [](ProductEntries& t) {
             t.length[4] = "abc";
             t.lineSpeed = "x";
         },
         ProductBox::LineSpeed, 0, "Line Speed is not a number !"},
    };
    for (const Case& c : cases) {
        ProductEntries t = fourZones();
        c.type(t);
        const ProductCheck r = CheckProductEntries(t);
        ASSERT_FALSE(r.values) << c.what;
        ASSERT_TRUE(r.refusal) << c.what;
        EXPECT_EQ(r.refusal->box, c.box) << c.what;
        EXPECT_EQ(r.refusal->zone, c.zone) << c.what;
        EXPECT_EQ(r.refusal->message, QString::fromLatin1(c.message)) << c.what;
    }
}

// "\u041b\u043e\u0442-\u03a9\u00df\u00e9" typed as a customer was stored as "???-?\u00df\u00e9"
// without a word: the settings and the data file hold one byte a character. A text box holding
// characters beyond that is refused, naming them (each once, a character beyond 16 bits as one),
// before anything is stored; Western European letters are taken as typed.
TEST(ProductEntries, TextsTheRecordsCannotHoldAreRefusedNamingTheCharacters) {
    struct Case {
        const char* what;
        std::function<void(ProductEntries&)> type;
        ProductBox box;
        const char* message; // empty: taken
    };
    const char* allowed = "\nAllowed: Western European letters and signs (ISO 8859-1)";
    const Case cases[] = {
        {"Cyrillic and Greek in the customer",
         [](ProductEntries& t) { t.customer = "\u041b\u043e\u0442-\u03a9\u00df\u00e9"; },
         ProductBox::Customer,
         "Customer Name cannot hold \"\u041b\" (U+041B), \"\u043e\" (U+043E), \"\u0442\" "
         "(U+0442), \"\u03a9\" (U+03A9) !"},
        {"a character beyond 16 bits, twice, in the job number",
         [](ProductEntries& t) { t.jobNo = "J\U0001F600\U0001F600"; }, ProductBox::JobNo,
         "Job No. cannot hold \"\U0001F600\" (U+1F600) !"},
        {"the batch number", [](ProductEntries& t) { t.batchNo = "\u20ac5"; }, ProductBox::BatchNo,
         "Batch No. cannot hold \"\u20ac\" (U+20AC) !"},
        {"the solder type", [](ProductEntries& t) { t.solderType = "\u4e00"; },
         ProductBox::SolderType, "Solder Type cannot hold \"\u4e00\" (U+4E00) !"},
        {"the machine number", [](ProductEntries& t) { t.machineNo = "M\u2116"; },
         ProductBox::MachineNo, "Machine No. cannot hold \"\u2116\" (U+2116) !"},
        {"the additional information", [](ProductEntries& t) { t.addInform = "line\n\u2192 3"; },
         ProductBox::AddInform, "Additional Informations cannot hold \"\u2192\" (U+2192) !"},
        {"the first box in the window's order is named",
         [](ProductEntries& t) {
             t.machineNo = "\u03a9";
             t.batchNo = "\u03a3";
             t.lineSpeed = "fast";
         },
         ProductBox::BatchNo, "Batch No. cannot hold \"\u03a3\" (U+03A3) !"},
        {"Western European letters are taken",
         [](ProductEntries& t) {
             t.customer = "Pr\u00fcfung \u00df\u00e9\u00c5";
             t.addInform = "\u00b1 5 \u00b0C";
         },
         ProductBox::Customer, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProductEntries t = fourZones();
        c.type(t);
        const ProductCheck r = CheckProductEntries(t);
        if (!*c.message) {
            ASSERT_TRUE(r.values);
            EXPECT_EQ(r.values->customer, t.customer);
            continue;
        }
        ASSERT_FALSE(r.values);
        ASSERT_TRUE(r.refusal);
        EXPECT_EQ(r.refusal->box, c.box);
        EXPECT_EQ(r.refusal->message, QString::fromUtf8(c.message) + QString::fromUtf8(allowed));
    }
}

// Each number is taken as its field stores it, and the range is checked on what is stored: a
// value that rounds into the range is taken, one that rounds out of it refused.
TEST(ProductEntries, NumbersAreTakenAsTheirFieldsStoreThem) {
    struct Case {
        const char* what;
        std::function<void(ProductEntries&)> type;
        std::function<void(const ProductValues&)> check;
    };
    const Case cases[] = {
        {"line speed above 200 is held at 200", [](ProductEntries& t) { t.lineSpeed = "250"; },
         [](const ProductValues& v) { EXPECT_EQ(v.lineSpeed, 200); }},
        {"line speed past what a double holds is held at 200",
         [](ProductEntries& t) { t.lineSpeed = "1e400"; },
         [](const ProductValues& v) { EXPECT_EQ(v.lineSpeed, 200); }},
        {"line speed 200.4 rounds to 200", [](ProductEntries& t) { t.lineSpeed = "200.4"; },
         [](const ProductValues& v) { EXPECT_EQ(v.lineSpeed, 200); }},
        {"line speed 0 stands for 100", [](ProductEntries& t) { t.lineSpeed = " 0 "; },
         [](const ProductValues& v) { EXPECT_EQ(v.lineSpeed, 100); }},
        {"line speed -0.4 rounds to 0, that is 100",
         [](ProductEntries& t) { t.lineSpeed = "-0.4"; },
         [](const ProductValues& v) { EXPECT_EQ(v.lineSpeed, 100); }},
        {"line speed halves go to even", [](ProductEntries& t) { t.lineSpeed = "150.5"; },
         [](const ProductValues& v) { EXPECT_EQ(v.lineSpeed, 150); }},
        {"line speed 151.5", [](ProductEntries& t) { t.lineSpeed = "151.5"; },
         [](const ProductValues& v) { EXPECT_EQ(v.lineSpeed, 152); }},
        {"air temperature 3276.74 is 32767 tenths",
         [](ProductEntries& t) { t.startMeasAirTemp = "3276.74"; },
         [](const ProductValues& v) { EXPECT_EQ(v.startMeasAirTempX10, 32767); }},
        {"start temperature 23.25", [](ProductEntries& t) { t.startTemp = "23.25"; },
         [](const ProductValues& v) { EXPECT_EQ(v.startTempX10, 232); }},
        {"a set temperature is kept in whole degrees as shown",
         [](ProductEntries& t) { t.upper[0] = "245.5"; },
         [](const ProductValues& v) {
             EXPECT_EQ(v.upperShown[0], "246");
             EXPECT_EQ(v.upper[0], 246.0f);
         }},
        {"a set temperature of 999 fits", [](ProductEntries& t) { t.lower[3] = "998.6"; },
         [](const ProductValues& v) {
             EXPECT_EQ(v.lowerShown[3], "999");
             EXPECT_EQ(v.lower[3], 999.0f);
         }},
        {"the line length adds the lengths as typed",
         [](ProductEntries& t) { t.length[1] = "450.4"; },
         [](const ProductValues& v) {
             EXPECT_EQ(v.length[1], 450);
             EXPECT_EQ(v.lineLength, 300 + 450 + 300 + 300);
         }},
        {"zone lengths filling the line length exactly",
         [](ProductEntries& t) { t.length[0] = "31867"; },
         [](const ProductValues& v) { EXPECT_EQ(v.lineLength, 32767); }},
        {"fan 32767 fits", [](ProductEntries& t) { t.topFan[3] = "32767.4"; },
         [](const ProductValues& v) { EXPECT_EQ(v.fanTop[3], 32767); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProductEntries t = fourZones();
        c.type(t);
        const ProductCheck r = CheckProductEntries(t);
        ASSERT_TRUE(r.values) << (r.refusal ? r.refusal->message.toStdString() : std::string());
        c.check(*r.values);
    }
}

TEST(ProductEntries, CheckedValuesGoIntoTheSettingsTheHeaderAndTheFactoryReadOuts) {
    TestState ts;
    AppState& s = ts.s();
    s.Options.FanTop[5] = 77; // a zone past the count keeps its values
    s.Store.at(1, 1).FanTop[1] = 5;
    ProductEntries t = fourZones();
    t.customer = QStringLiteral("Widget Co");
    t.addInform = QString(200, u'a');
    t.upper[0] = QStringLiteral("245.5");
    const ProductCheck r = CheckProductEntries(t);
    ASSERT_TRUE(r.values);
    FactoryFields f;
    StoreProductValues(s, *r.values, &f);

    const OptionsRecord& o = s.Options;
    const ChannelRecord& h = s.Store.at(1, 1);
    EXPECT_EQ(o.Customer.trimmed(), "Widget Co");
    EXPECT_EQ(h.Customer.trimmed(), "Widget Co");
    EXPECT_EQ(f.lblCustomer, "Widget Co");
    EXPECT_EQ(o.LineSpeed, 80);
    EXPECT_EQ(h.LineSpeed, 80);
    EXPECT_EQ(f.lblLineSpeed, "80");
    EXPECT_EQ(o.ZoneCountMinus1, 3);
    EXPECT_EQ(h.ZoneCountMinus1, 3);
    EXPECT_EQ(o.LineLength, 1200);
    EXPECT_EQ(f.lblLineLength, "1200");
    EXPECT_EQ(o.AddInform.text(), QString(170, u'a'));
    EXPECT_EQ(h.AddInform.text(), QString(170, u'a'));
    EXPECT_EQ(f.txtAddInform, QString(200, u'a'));
    EXPECT_EQ(o.ZoneUpperTemp[1], 246.0f);
    EXPECT_EQ(h.ZoneUpperTemp[1], 246.0f);
    EXPECT_EQ(f.lblUpper[0], "246");
    EXPECT_EQ(o.ZoneLowerTemp[4], 103.0f);
    EXPECT_EQ(o.ZoneLength[2], 300);
    EXPECT_EQ(o.FanTop[1], 10);
    EXPECT_EQ(o.FanBottom[4], 23);
    EXPECT_EQ(h.FanTop[1], 5); // the header keeps its fan values
    EXPECT_EQ(o.FanTop[5], 77);
    EXPECT_TRUE(f.zoneValueVisible[3]);
    EXPECT_FALSE(f.zoneValueVisible[4]);
    EXPECT_EQ(o.StartTempX10, 150);
    EXPECT_EQ(o.StartMeasAirTempX10, 455);
    EXPECT_EQ(o.StartMeasIntTempX10, 600);

    // Without the factory window only the records take the values.
    ProductEntries again = fourZones();
    again.customer = QStringLiteral("Zeta");
    StoreProductValues(s, *CheckProductEntries(again).values, nullptr);
    EXPECT_EQ(s.Options.Customer.trimmed(), "Zeta");
    EXPECT_EQ(f.lblCustomer, "Widget Co");
}

TEST(TypedNumbers, ZoneLengthSumStaysWithinSixteenBits) {
    EXPECT_EQ(SumZoneLengths({"300", "400.4", "x"}), 700);
    EXPECT_EQ(SumZoneLengths({}), 0);
    EXPECT_EQ(SumZoneLengths({"20000", "12767"}), 32767);
    EXPECT_EQ(SumZoneLengths({"20000", "12768"}), std::nullopt);
}

// Where "OK" may store the entries, by the run the file the window was opened for holds then: a
// run is its samples, so a header written since (the program's own save, a corrected line
// length) leaves it the same run; other samples, or fewer records than the run, are another run,
// and the advice given keeps both runs whichever run is shown.
TEST(OpenedRunFile, TheEntriesGoOnlyWhereTheFileHoldsTheRunTheyDescribe) {
    // A run of eight channels whose samples start at `level`.
    auto run = [](int16_t level) {
        auto set = std::make_unique<ProfileSet>();
        for (int ch = 1; ch <= 8; ++ch) {
            set->Channels[ch].fillSamples(SampleNone);
            for (int i = 1; i <= 50; ++i)
                set->Channels[ch].Samples[i] = int16_t(level + ch + i);
        }
        return set;
    };
    struct Case {
        const char* name;
        // After the window opened for run.qpx shown in slot 1 (six records read).
        std::function<void(TestState&, const QString& path)> since;
        FileHolds holds;
        FileCheck::Advice advice = FileCheck::OpenIt;
    };
    const Case cases[] = {
        {"nothing since", [](TestState&, const QString&) {}, FileHolds::RunShown},
        {"the run saved again with another header",
         [&](TestState& t, const QString& path) {
             t.s().Store.at(1, 1).LineLength = 4000;
             ASSERT_TRUE(RewriteProfileDataFile(path, t.s().Store[1], 6).ok);
         },
         FileHolds::RunShown},
        {"its records past the six read written since",
         [&](TestState&, const QString& path) {
             auto set = run(100);
             set->Channels[7].Samples[1] = 1;
             ASSERT_TRUE(WriteProfileDataFile(path, *set, 8).ok);
         },
         FileHolds::RunShown},
        {"the file gone: written anew while shown",
         [](TestState&, const QString& path) { ASSERT_TRUE(QFile::remove(path)); },
         FileHolds::RunShown},
        {"another file opened since",
         [&](TestState& t, const QString&) {
             t.s().Store[1] = *run(300);
             t.s().SlotFileName[1] = t.path(QStringLiteral("other.qpx"));
         },
         FileHolds::RunAside},
        {"another run written over it, the run still shown",
         [&](TestState&, const QString& path) {
             ASSERT_TRUE(WriteProfileDataFile(path, *run(200), 8).ok);
         },
         FileHolds::OtherRun, FileCheck::SaveShownElsewhere},
        {"another run written over it and opened",
         [&](TestState& t, const QString& path) {
             ASSERT_TRUE(WriteProfileDataFile(path, *run(200), 8).ok);
             t.s().Store[1] = *run(200);
         },
         FileHolds::OtherRun, FileCheck::OpenAgain},
        {"another run written over it, another file shown",
         [&](TestState& t, const QString& path) {
             ASSERT_TRUE(WriteProfileDataFile(path, *run(200), 8).ok);
             t.s().Store[1] = *run(300);
             t.s().SlotFileName[1] = t.path(QStringLiteral("other.qpx"));
         },
         FileHolds::OtherRun, FileCheck::OpenIt},
        {"cut to fewer records than the run",
         [&](TestState&, const QString& path) {
             ASSERT_TRUE(WriteProfileDataFile(path, *run(100), 5).ok);
         },
         FileHolds::OtherRun, FileCheck::SaveShownElsewhere},
        {"a folder in its place",
         [](TestState&, const QString& path) {
             ASSERT_TRUE(QFile::remove(path));
             ASSERT_TRUE(QDir().mkpath(path));
         },
         FileHolds::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestState t;
        const QString path = t.path(QStringLiteral("run.qpx"));
        ASSERT_TRUE(WriteProfileDataFile(path, *run(100), 8).ok);
        t.s().Store[1] = *run(100);
        for (int ch = 7; ch <= 8; ++ch)
            t.s().Store.at(1, ch).fillSamples(SampleNone); // six records read
        t.s().SlotFileName[1] = path;
        t.s().SlotFileRecords = 6;
        const OpenedRun opened = RunShown(t.s());
        c.since(t, path);
        const FileCheck check = CheckOpenedFile(t.s(), opened);
        EXPECT_EQ(int(check.holds), int(c.holds));
        if (c.holds == FileHolds::OtherRun) {
            EXPECT_EQ(int(check.advice), int(c.advice));
        }
        if (c.holds == FileHolds::Unreadable) {
            EXPECT_FALSE(check.error.isEmpty());
        }
    }
}

// Every record read tells the run: another run that differs from it in the last record read
// alone, by one sample, is another run, and so is one that differs in the one record a file was
// read as far as; a record not read tells nothing. The check once compared one record fewer.
TEST(OpenedRunFile, EveryRecordReadTellsTheRun) {
    const struct {
        const char* name;
        int recordsRead;
        int changedRecord; // of the file written since, by one sample
        FileHolds holds;
    } cases[] = {
        {"the last of six read", 6, 6, FileHolds::OtherRun},
        {"the first of six read", 6, 1, FileHolds::OtherRun},
        {"past the six read", 6, 7, FileHolds::RunShown},
        {"the one record read", 1, 1, FileHolds::OtherRun},
        {"past the one record read", 1, 2, FileHolds::RunShown},
        {"the last of eight read", 8, 8, FileHolds::OtherRun},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestState t;
        auto set = std::make_unique<ProfileSet>();
        for (int ch = 1; ch <= 8; ++ch) {
            set->Channels[ch].fillSamples(SampleNone);
            for (int i = 1; i <= 50; ++i)
                set->Channels[ch].Samples[i] = int16_t(100 + ch + i);
        }
        const QString path = t.path(QStringLiteral("run.qpx"));
        ASSERT_TRUE(WriteProfileDataFile(path, *set, 8).ok);
        t.s().Store[1] = *set;
        for (int ch = c.recordsRead + 1; ch <= 8; ++ch)
            t.s().Store.at(1, ch).fillSamples(SampleNone);
        t.s().SlotFileName[1] = path;
        t.s().SlotFileRecords = int16_t(c.recordsRead);
        const OpenedRun opened = RunShown(t.s());
        set->Channels[c.changedRecord].Samples[50] += 1;
        ASSERT_TRUE(WriteProfileDataFile(path, *set, 8).ok);
        EXPECT_EQ(int(CheckOpenedFile(t.s(), opened).holds), int(c.holds));
    }
}
