/*
 * Tests the copies between a channel record (a profile's header) and the options record (the
 * settings): which field groups each HeaderCopy kind moves and in which direction, and how many
 * zones a copy takes. It also covers the range check a header passes before it is taken, and the
 * texts and parsing for sampling codes and the start temperature. The helpers fill both records
 * with a distinct value per field, then reduce a before/after pair to a set of group names such as
 * "Line" or "Zones 3", so each table row compares only names. Slot-1 cases work on a TestState's
 * store entry (1, 1) and its Options.
 */
#include "model/options_record.h"
#include "model/profile_store.h"
#include "model/settings_header.h"
#include "support/test_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>

using namespace settings;

namespace {

// Every field the copies know, filled with values of its own; `base` tells two fillings apart.
template <class R> void fill(R& r, int base, int zoneCountMinus1) {
    // Each field gets base plus its own offset, so a source filled at 1000 and a target at 2000
    // differ in every field and any copied field shows as a change; the zone count comes from its
    // own argument instead, since it decides how many zones a copy takes.
    r.SampleTimeIdx = int16_t(base + 1);
    r.SampleCountIdx = int16_t(base + 2);
    r.ChannelMask = QString::number(base + 3);
    r.Customer = QString::number(base + 4);
    r.JobNo = QString::number(base + 5);
    r.BatchNo = QString::number(base + 6);
    r.MachineNo = QString::number(base + 7);
    r.SolderType = QString::number(base + 8);
    r.LineSpeed = int16_t(base + 9);
    r.LineLength = int16_t(base + 10);
    r.ZoneCountMinus1 = int16_t(zoneCountMinus1);
    r.UniformZoneLength = int16_t(base + 12);
    r.AddInform = QString::number(base + 13);
    // Tables are indexed from 1; zone z gets base plus a per-table hundred plus z, so base 1000
    // gives ZoneLength[3] = 1303.
    for (int z = 1; z <= 24; ++z) {
        r.ZoneLowerTemp[z] = float(base + 100 + z);
        r.ZoneUpperTemp[z] = float(base + 200 + z);
        r.ZoneLength[z] = int16_t(base + 300 + z);
        r.FanTop[z] = int16_t(base + 400 + z);
        r.FanBottom[z] = int16_t(base + 500 + z);
    }
}
// Fills the 12-zone tables that only the options record has, at offsets apart from those fill
// uses.
void fillOlder(OptionsRecord& o, int base) {
    for (int z = 1; z <= 12; ++z) {
        o.Zone12LowerTemp[z] = float(base + 600 + z);
        o.Zone12UpperTemp[z] = float(base + 700 + z);
        o.Zone12Length[z] = int16_t(base + 800 + z);
    }
}

// How many zones from zone 1 on changed in all of the given tables.
template <class Table> int zonesChanged(const Table& before, const Table& after, int zones) {
    // Counts the leading run of differing zones: with zones 1 to 3 copied and zone 4 equal again
    // the result is 3, and a zone 1 left alone gives 0 whatever follows.
    int n = 0;
    while (n < zones && before[n + 1] != after[n + 1])
        ++n;
    return n;
}

// The fields a copy changed, by name; zone tables as "Zones 3" (the first three zones).
template <class R> std::set<std::string> changed(const R& a, const R& b) {
    // Fields that copies move together are noted under one group name, so table rows list groups
    // instead of single fields.
    std::set<std::string> out;
    auto note = [&](bool differs, const char* name) {
        if (differs)
            out.insert(name);
    };
    note(a.SampleTimeIdx != b.SampleTimeIdx || a.SampleCountIdx != b.SampleCountIdx, "Sampling");
    note(a.ChannelMask != b.ChannelMask, "ChannelMask");
    note(a.Customer != b.Customer || a.JobNo != b.JobNo || a.BatchNo != b.BatchNo ||
             a.MachineNo != b.MachineNo,
         "ProductTexts");
    note(a.SolderType != b.SolderType, "SolderType");
    note(a.LineSpeed != b.LineSpeed || a.LineLength != b.LineLength, "Line");
    note(a.ZoneCountMinus1 != b.ZoneCountMinus1, "ZoneCount");
    note(a.UniformZoneLength != b.UniformZoneLength, "UniformZoneLength");
    note(a.AddInform != b.AddInform, "AddInform");
    // The zone length count stands for the zone tables; both temperature tables must have changed
    // over the same zones, which is checked as a failure here, not reported as a name.
    const int zones = zonesChanged(a.ZoneLength, b.ZoneLength, 24);
    EXPECT_EQ(zonesChanged(a.ZoneLowerTemp, b.ZoneLowerTemp, 24), zones);
    EXPECT_EQ(zonesChanged(a.ZoneUpperTemp, b.ZoneUpperTemp, 24), zones);
    if (zones)
        out.insert("Zones " + std::to_string(zones));
    // Fan tables are counted on their own, as a copy can take the zones without the fans.
    const int fans = zonesChanged(a.FanTop, b.FanTop, 24);
    EXPECT_EQ(zonesChanged(a.FanBottom, b.FanBottom, 24), fans);
    if (fans)
        out.insert("Fans " + std::to_string(fans));
    return out;
}

// Adds the options record's 12-zone tables, which the channel record lacks, so this is used only
// where the settings are the target.
std::set<std::string> changedOlder(const OptionsRecord& a, const OptionsRecord& b) {
    std::set<std::string> out = changed(a, b);
    const int n = zonesChanged(a.Zone12Length, b.Zone12Length, 12);
    EXPECT_EQ(zonesChanged(a.Zone12LowerTemp, b.Zone12LowerTemp, 12), n);
    EXPECT_EQ(zonesChanged(a.Zone12UpperTemp, b.Zone12UpperTemp, 12), n);
    if (n)
        out.insert("Older zones " + std::to_string(n));
    return out;
}

} // namespace

// What each copy carries, side by side: the source holds three zones in use, the target ten.
TEST(HeaderCopies, EachCopyCarriesItsOwnFieldSet) {
    using Fields = std::set<std::string>;
    // The eight groups without a zone count; each row builds its expectation from these by taking
    // names out and adding zone or fan counts.
    const Fields everything = {"Sampling", "ChannelMask", "ProductTexts",      "SolderType",
                               "Line",     "ZoneCount",   "UniformZoneLength", "AddInform"};
    auto without = [&](Fields f, std::initializer_list<const char*> out) {
        for (const char* n : out)
            f.erase(n);
        return f;
    };
    auto with = [](Fields f, std::initializer_list<std::string> more) {
        f.insert(more.begin(), more.end());
        return f;
    };
    struct Row {
        const char* name;
        HeaderCopy copy;
        bool intoSettings;
        Fields expected;
    };
    // Rows marked intoSettings copy header to settings, the others settings to header;
    // CheckerRunCopy appears once in each direction with the same groups.
    const Row rows[] = {
        {"redraw tick: all 24 zones, no fans", RedrawTickCopy, true,
         with(everything, {"Zones 24"})},
        {"loaded profile: no mask, zones in use with fans", LoadedProfileCopy, true,
         with(without(everything, {"ChannelMask"}), {"Zones 3", "Fans 3"})},
        {"older commands: no solder type, no zone count, the 12-zone table", OlderDataFileCopy,
         true,
         with(without(everything, {"SolderType", "ZoneCount", "UniformZoneLength"}),
              {"Older zones 12"})},
        {"first set-up: all, zones in use with fans", FirstSetUpCopy, false,
         with(everything, {"Zones 3", "Fans 3"})},
        {"start window: sampling, mask, line, zones",
         StartupCopy,
         false,
         {"Sampling", "ChannelMask", "Line", "Zones 3"}},
        {"product information: no sampling or mask, the header keeps its fans", ProductInformCopy,
         false, with(without(everything, {"Sampling", "ChannelMask"}), {"Zones 3"})},
        {"stored simulation: sampling, mask and texts",
         SimulatedProfileCopy,
         false,
         {"Sampling", "ChannelMask", "ProductTexts", "SolderType", "AddInform"}},
        {"a download: the checker's sampling and mask into the settings",
         CheckerRunCopy,
         true,
         {"Sampling", "ChannelMask"}},
        {"a live run's start: the checker's sampling and mask into the header",
         CheckerRunCopy,
         false,
         {"Sampling", "ChannelMask"}},
        {"a run's end and the curve settings: the mask alone",
         ChannelMaskCopy,
         false,
         {"ChannelMask"}},
    };
    // Source and target get different bases and zone counts (2, that is 3 zones, against 9, that
    // is 10), so a copy bounded by the zones in use changes exactly 3 zones and one taking the
    // whole table changes 24.
    for (const Row& r : rows) {
        auto h = std::make_unique<ChannelRecord>();
        OptionsRecord o;
        if (r.intoSettings) {
            // The older tables are filled in the settings too, so a copy that rewrites them shows
            // as Older zones 12.
            fill(*h, 1000, 2);
            fill(o, 2000, 9);
            fillOlder(o, 2000);
            const OptionsRecord before = o;
            CopyHeaderToSettings(*h, o, r.copy);
            Fields got = changedOlder(before, o);
            got.erase("ZoneCount"); // compared below: the count itself, not a change of it
            Fields want = r.expected;
            // When the row expects ZoneCount, the target's count must now be the source's 2;
            // otherwise it must still be its own 9.
            const bool countCopied = want.erase("ZoneCount") > 0;
            EXPECT_EQ(got, want) << r.name;
            EXPECT_EQ(o.ZoneCountMinus1, countCopied ? 2 : 9) << r.name;
        } else {
            // The other direction: the settings are the source with three zones in use, and the
            // header is compared through changed, since it has no 12-zone tables.
            fill(o, 1000, 2);
            fill(*h, 2000, 9);
            const ChannelRecord before = *h;
            CopySettingsToHeader(o, *h, r.copy);
            Fields got = changed(before, *h);
            got.erase("ZoneCount");
            Fields want = r.expected;
            const bool countCopied = want.erase("ZoneCount") > 0;
            EXPECT_EQ(got, want) << r.name;
            EXPECT_EQ(h->ZoneCountMinus1, countCopied ? 2 : 9) << r.name;
        }
    }
}

// The zones in use are those the source counts: none below one, never past the 24 of the table.
TEST(HeaderCopies, ZonesInUseStayWithinTheTable) {
    // Pairs of the settings' ZoneCountMinus1 and the zones expected copied: a negative count
    // copies none, 0 copies one, and 30 is held at the table's 24.
    for (const auto& [countMinus1, zones] :
         std::initializer_list<std::pair<int, int>>{{-5, 0}, {0, 1}, {23, 24}, {30, 24}}) {
        OptionsRecord o;
        fill(o, 1000, countMinus1);
        auto h = std::make_unique<ChannelRecord>();
        CopySettingsToHeader(o, *h, {CopyZones | CopyFans, ZoneRange::InUse});
        int copied = 0;
        // Counts matching zones from zone 1; the first zone the copy left alone ends the count.
        while (copied < 24 && h->ZoneLength[copied + 1] == o.ZoneLength[copied + 1])
            ++copied;
        EXPECT_EQ(copied, zones) << countMinus1;
        EXPECT_EQ(h->ZoneLength[25], 0) << countMinus1; // the header's own zones past 24
    }
}

// A header taken into the settings is checked first; the line length of a loaded profile falls
// back to 1000 mm, that of the redraw tick to the settings' 100.
TEST(HeaderCopies, TheCheckBeforeATakeReplacesWhatIsOutOfRange) {
    // Runs once per default, so the line length fallback must follow the argument and not a fixed
    // value.
    for (int16_t lineLengthDefault : {TickLineLengthDefault, LoadedLineLengthDefault}) {
        auto h = std::make_unique<ChannelRecord>();
        // Each value lies outside what the check accepts: sample time code 7, sample count code
        // -1, a one-character mask, speed 250, a count of 25 zones and a length of 0.
        h->SampleTimeIdx = 7;
        h->SampleCountIdx = -1;
        h->ChannelMask = QStringLiteral("2");
        h->LineSpeed = 250;
        h->ZoneCountMinus1 = 24;
        h->LineLength = 0;
        CheckHeaderForSettings(*h, lineLengthDefault);
        EXPECT_EQ(h->SampleTimeIdx, 0);
        EXPECT_EQ(h->SampleCountIdx, 0);
        EXPECT_EQ(h->ChannelMask.text(), "11111111");
        EXPECT_EQ(h->LineSpeed, 100);
        EXPECT_EQ(h->ZoneCountMinus1, 0);
        EXPECT_EQ(h->LineLength, lineLengthDefault);

        // The highest values the check accepts, which must come through unchanged; the whole
        // record is compared so the check touches no other field either.
        h->SampleTimeIdx = 6;
        h->SampleCountIdx = 5;
        h->ChannelMask = QStringLiteral("11110000");
        h->LineSpeed = 200;
        h->ZoneCountMinus1 = 23;
        h->LineLength = 10000;
        const ChannelRecord kept = *h;
        CheckHeaderForSettings(*h, lineLengthDefault);
        EXPECT_TRUE(*h == kept);
    }
}

// A data file whose header holds a sampling-time or record-length code the checker has not is
// shown at the tables' first entries, which are not the run's: what the user is told names the
// file, each such field with its code and what the run is shown with.
TEST(HeaderCopies, SamplingCodesOutsideTheTablesAreNamedWithTheFile) {
    TestState t;
    const QString path = QStringLiteral("/runs/AB12_K42HXZ_PCB_241215_1030.qpx");
    const QString head = QStringLiteral(
        "Data file header is out of range !\n/runs/AB12_K42HXZ_PCB_241215_1030.qpx\n");
    const QString time = QStringLiteral(
        "Its sampling time (code %1) is none of the checker's (0 to 6: 0.1s to 10s): the run is "
        "shown at 0.1s a sample, and its times may not be the run's.");
    const QString length =
        QStringLiteral("Its record length (code %1) is none of the checker's (0 to 5: 8000 to 500 "
                       "samples): the run is shown as 8000 samples.");
    // Codes 0 to 6 for the time and 0 to 5 for the length give no text; each field outside adds
    // its sentence after the header lines, time first, joined by a newline, down to the 16-bit
    // extremes.
    const struct {
        int16_t timeIdx, countIdx;
        QString text;
    } cases[] = {
        {0, 0, QString()},
        {6, 5, QString()},
        {2, 4, QString()},
        {7, 0, head + time.arg(7)},
        {-1, 3, head + time.arg(-1)},
        {32767, 0, head + time.arg(32767)},
        {1, 6, head + length.arg(6)},
        {4, -32768, head + length.arg(-32768)},
        {-3, 9, head + time.arg(-3) + u'\n' + length.arg(9)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.timeIdx << " " << c.countIdx);
        auto h = std::make_unique<ChannelRecord>();
        h->SampleTimeIdx = c.timeIdx;
        h->SampleCountIdx = c.countIdx;
        EXPECT_EQ(SamplingOutsideTablesText(t.s(), path, *h), c.text);
    }
}

// A zone set temperature a data file brings from outside what Product Informations takes (0 to
// 999 'C), or no number at all, reads as 0, a zone not set: the zone grids and the page printed
// such a value as a 39-digit number running over the table and out of the page.
TEST(Slot1Header, AZoneSetTemperatureOutOfRangeIsTakenAsNotSet) {
    // Pairs of the value read and the value taken: the float extremes, infinity, NaN, 1000 and
    // -0.5 become 0, while 0, 999 and 152.5 stay.
    const std::pair<float, float> cases[] = {
        {3.4e38f, 0},       {-3.4e38f, 0},    {std::numeric_limits<float>::infinity(), 0},
        {std::nanf(""), 0}, {1000, 0},        {-0.5f, 0},
        {999, 999},         {152.5f, 152.5f}, {0, 0}};
    for (auto [read, taken] : cases) {
        SCOPED_TRACE(read);
        TestState t;
        // Slot 1's header in the store is the one taken; a count of 24 zones keeps the count
        // itself in range.
        ChannelRecord& h = t.s().Store.at(1, 1);
        h.ZoneCountMinus1 = 23;
        h.ZoneUpperTemp[1] = read;
        h.ZoneLowerTemp[24] = read;
        // Zone 36 lies past the 24 the settings take; the check still clears it in the header
        // itself.
        h.ZoneUpperTemp[36] = read;
        TakeSlot1HeaderIntoSettings(t.s());
        EXPECT_EQ(t.s().Options.ZoneUpperTemp[1], taken);
        EXPECT_EQ(t.s().Options.ZoneLowerTemp[24], taken);
        EXPECT_EQ(h.ZoneUpperTemp[36], taken);
    }
}

TEST(Slot1Header, IsCheckedAndTakenIntoTheSettings) {
    struct Case {
        int16_t speed, zones, length, timeIdx, countIdx;
        QString mask;
        int16_t wantSpeed, wantZones, wantLength, wantTime, wantCount;
        QString wantMask;
    };
    // The first two cases hold values outside the range and come out at the fallbacks (speed 100,
    // count 0, length 100, codes 0, all-ones mask); the last two hold values the check keeps, the
    // highest of them in the fourth.
    const Case cases[] = {
        {0, 24, 0, 7, 6, "2", 100, 0, 100, 0, 0, "11111111"},
        {250, -1, 10001, -3, -1, "1111111a", 100, 0, 100, 0, 0, "11111111"},
        {80, 5, 3000, 4, 3, "11110000", 80, 5, 3000, 4, 3, "11110000"},
        {200, 23, 10000, 6, 5, "0000000a", 200, 23, 10000, 6, 5, "0000000a"},
    };
    for (const Case& c : cases) {
        TestState t;
        ChannelRecord& h = t.s().Store.at(1, 1);
        h.LineSpeed = c.speed;
        h.ZoneCountMinus1 = c.zones;
        h.LineLength = c.length;
        h.SampleTimeIdx = c.timeIdx;
        h.SampleCountIdx = c.countIdx;
        h.ChannelMask = c.mask;
        h.Customer = QStringLiteral("ACME");
        h.MaxIntTempX10 = 512;
        h.BatteryMilliVolt = 3600;
        // Zone 24's length is set while the count may name a single zone, showing the zone length
        // table is taken whole, not only the zones in use.
        h.ZoneLength[24] = 77;
        h.FanTop[1] = 9;
        TakeSlot1HeaderIntoSettings(t.s());
        const OptionsRecord& o = t.s().Options;
        EXPECT_EQ(o.LineSpeed, c.wantSpeed);
        // The header itself is corrected too, not only the settings taken from it.
        EXPECT_EQ(h.LineSpeed, c.wantSpeed);
        EXPECT_EQ(o.ZoneCountMinus1, c.wantZones);
        EXPECT_EQ(o.LineLength, c.wantLength);
        EXPECT_EQ(o.SampleTimeIdx, c.wantTime);
        EXPECT_EQ(o.SampleCountIdx, c.wantCount);
        EXPECT_EQ(o.ChannelMask.text(), c.wantMask);
        EXPECT_EQ(o.Customer.trimmed(), "ACME");
        EXPECT_EQ(o.ZoneLength[24], 77);
        EXPECT_EQ(o.FanTop[1], 0); // fan tables are not taken over
        // The header's internal temperature and battery values go into the state, not the
        // settings.
        EXPECT_EQ(t.s().ProfileMaxIntTemp, 512);
        EXPECT_EQ(t.s().ProfileBatteryMv, 3600);
    }
}

TEST(Slot1Header, SettingsGoIntoTheHeaderForTheZonesInUse) {
    TestState t;
    OptionsRecord& o = t.s().Options;
    // A speed of 0 is replaced by 100 in the settings as well as the header, and a count of 2
    // means zones 1 to 3 go into the header, so zone 4 stays 0.
    o.LineSpeed = 0;
    o.ZoneCountMinus1 = 2;
    o.LineLength = 500;
    for (int z = 1; z <= 24; ++z) {
        o.ZoneLength[z] = int16_t(z);
        o.FanTop[z] = int16_t(10 + z);
    }
    o.JobNo = QStringLiteral("J-7");
    PutSettingsIntoSlot1Header(t.s());
    const ChannelRecord& h = t.s().Store.at(1, 1);
    EXPECT_EQ(o.LineSpeed, 100);
    EXPECT_EQ(h.LineSpeed, 100);
    EXPECT_EQ(h.ZoneLength[3], 3);
    EXPECT_EQ(h.FanTop[3], 13);
    EXPECT_EQ(h.ZoneLength[4], 0);
    EXPECT_EQ(h.JobNo.trimmed(), "J-7");
}

TEST(TypedNumbers, StartTemperature) {
    // The value is held in tenths: 150 shows without a decimal, 155 as 15.5.
    EXPECT_EQ(StartTempText(150), "15");
    EXPECT_EQ(StartTempText(155), "15.5");
    struct Case {
        const char* text;
        std::optional<int16_t> x10;
        const char* refusal;
    };
    // "abc" once became 0 without a word.
    const Case cases[] = {
        {"23.25", 232, ""},
        {"23.75", 238, ""},
        {" -3.5 ", -35, ""},
        {"5000", std::nullopt, "Start Temp is out of range !\nAllowed: -3276.8 to 3276.7 'C"},
        {"abc", std::nullopt, "Start Temp is not a number !"},
        {"", std::nullopt, "Start Temp is not a number !"},
        {"15abc", std::nullopt, "Start Temp is not a number !"},
    };
    // 23.25 and 23.75 are exact ties in tenths; 232.5 becoming 232 and 237.5 becoming 238 puts
    // each on the even value. Spaces around the number pass, trailing letters do not, and the
    // range is that of a signed 16-bit count of tenths.
    for (const Case& c : cases) {
        const StartTempEntry e = StartTempFromBox(QString::fromLatin1(c.text));
        EXPECT_EQ(e.x10, c.x10) << c.text;
        EXPECT_EQ(e.refusal, QString::fromLatin1(c.refusal)) << c.text;
    }
    // The shut-down cannot ask: a number is held within the field, no number keeps what was
    // stored.
    EXPECT_EQ(StartTempX10ForShutDown("5000", 150), 32767);
    // Numbers past the field are held at the signed 16-bit ends, 5000 at 32767 and -5000 at
    // -32768, while text that is no number returns the stored 150.
    EXPECT_EQ(StartTempX10ForShutDown("-5000", 150), -32768);
    EXPECT_EQ(StartTempX10ForShutDown("23.25", 150), 232);
    EXPECT_EQ(StartTempX10ForShutDown("hot", 150), 150);
}
