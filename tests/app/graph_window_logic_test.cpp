/*
 * Checks the graph window's logic apart from its widgets. MaxLabelPlan assigns channels to the ten
 * maximum-value labels, and the format and readout functions build the texts and colours shown.
 * The Slot1Header functions copy values both ways between the slot-1 header record and the
 * options. The entry functions turn typed text into 16-bit fields with range checks. Most tests
 * walk a case table and tag each failure with the case name or input.
 */
#include "app/graph_window_logic.h"
#include "support/test_state.h"

#include <gtest/gtest.h>

using namespace gw;

TEST(MaxLabelPlan, VibrationModelsPutTheirLastTwoChannelsOnLabelsEightAndNine) {
    struct Case {
        const char* name;
        int model, channels, temps;
        std::vector<std::tuple<int, int, bool>> expected; // channel, label, temperature
    };
    // Models 0 and 1 put their temperature channels on labels 0 up and the channels after them on
    // labels 8 and 9 as non-temperature; for K44HXZ, 6 channels with 4 temperatures send channels
    // 5 and 6 to labels 8 and 9. Models 2 and 3 are all temperature.
    const Case cases[] = {
        {"K42HXZ",
         0,
         8,
         6,
         {{1, 0, true},
          {2, 1, true},
          {3, 2, true},
          {4, 3, true},
          {5, 4, true},
          {6, 5, true},
          {7, 8, false},
          {8, 9, false}}},
        {"K44HXZ",
         1,
         6,
         4,
         {{1, 0, true}, {2, 1, true}, {3, 2, true}, {4, 3, true}, {5, 8, false}, {6, 9, false}}},
        {"K48HX",
         2,
         8,
         8,
         {{1, 0, true},
          {2, 1, true},
          {3, 2, true},
          {4, 3, true},
          {5, 4, true},
          {6, 5, true},
          {7, 6, true},
          {8, 7, true}}},
        {"K42",
         3,
         6,
         6,
         {{1, 0, true}, {2, 1, true}, {3, 2, true}, {4, 3, true}, {5, 4, true}, {6, 5, true}}},
    };
    for (const Case& c : cases) {
        const auto plan = MaxLabelPlan(c.model, c.channels, c.temps);
        ASSERT_EQ(plan.size(), c.expected.size()) << c.name;
        for (size_t k = 0; k < plan.size(); ++k) {
            EXPECT_EQ(plan[k].channel, std::get<0>(c.expected[k])) << c.name;
            EXPECT_EQ(plan[k].label, std::get<1>(c.expected[k])) << c.name;
            EXPECT_EQ(plan[k].temperature, std::get<2>(c.expected[k])) << c.name;
        }
    }
}

// Counts run below zero and past eight. A plan may come out short or empty, but every slot it
// holds must name label 0 to 9 and channel 1 to 8, and the set insert fails if a label repeats.
TEST(MaxLabelPlan, NeverLeavesTheTenLabelsNorSharesOne) {
    // Counts that no model has, as a header or a mismatched Tavo model could suggest.
    for (int model = 0; model <= 3; ++model)
        for (int channels = -2; channels <= 12; ++channels)
            for (int temps = -1; temps <= 10; ++temps) {
                std::set<int> seen;
                for (const MaxLabelSlot& s : MaxLabelPlan(model, channels, temps)) {
                    EXPECT_GE(s.label, 0);
                    EXPECT_LE(s.label, 9);
                    EXPECT_GE(s.channel, 1);
                    EXPECT_LE(s.channel, 8);
                    EXPECT_TRUE(seen.insert(s.label).second);
                }
            }
}

TEST(RedrawTickTexts, MaximaTimesAndFileTime) {
    // A temperature maximum is held in tenths, so 2455 reads 245.5.
    EXPECT_EQ(FormatMaxValue(2455, true), "245.5");
    EXPECT_EQ(FormatMaxValue(4500, false), "1.50");
    // The second argument sets the precision: 2 and 0 give one decimal (12.25 to 12.3), 3 gives a
    // whole number.
    EXPECT_EQ(FormatMaxTime(12.25f, 2), "12.3");
    EXPECT_EQ(FormatMaxTime(12.25f, 3), "12");
    EXPECT_EQ(FormatMaxTime(12.5f, 0), "12.5");
    // Date and time are joined by two spaces.
    EXPECT_EQ(FormatFileTime(QDateTime(QDate(2019, 3, 7), QTime(14, 5, 9))),
              "2019-03-07  14:05:09");
}

TEST(RedrawTickTexts, BatteryAndInternalTemperatureColours) {
    const Rgb white(255, 255, 255), red(255, 0, 0), black(0, 0, 0);
    struct Case {
        int mv;
        QString text;
        bool recolour;
        Rgb fore, back;
    };
    // Battery millivolts show as volts with two decimals (4125 reads 4.13); below 3500 the box
    // turns white on red. A reading of 0 gives no text and leaves the colours alone.
    const Case battery[] = {{3499, "3.50", true, white, red},
                            {3500, "3.50", true, black, white},
                            {4125, "4.13", true, black, white},
                            {0, "", false, {}, {}}};
    for (const Case& c : battery) {
        const Readout r = BatteryReadout(c.mv);
        EXPECT_EQ(r.text, c.text) << c.mv;
        EXPECT_EQ(r.recolour, c.recolour) << c.mv;
        if (c.recolour) {
            EXPECT_EQ(r.fore, c.fore) << c.mv;
            EXPECT_EQ(r.back, c.back) << c.mv;
        }
    }
    // Internal temperature is in tenths: above 600 (60.0) it shows white on red. Unlike the
    // battery, 0 gives empty text but is still recoloured black on white.
    const Case temps[] = {{600, "60.0", true, black, white},
                          {601, "60.1", true, white, red},
                          {0, "", true, black, white}};
    for (const Case& c : temps) {
        const Readout r = IntTempReadout(c.mv);
        EXPECT_EQ(r.text, c.text) << c.mv;
        EXPECT_EQ(r.fore, c.fore) << c.mv;
        EXPECT_EQ(r.back, c.back) << c.mv;
    }
}

TEST(Slot1Header, IsCheckedAndTakenIntoTheSettings) {
    struct Case {
        int16_t speed, zones, length, timeIdx, countIdx;
        QString mask;
        int16_t wantSpeed, wantZones, wantLength, wantTime, wantCount;
        QString wantMask;
    };
    // Out-of-range header values are replaced before reaching the options: speed 0 or 250 becomes
    // 100, zone count 24 or -1, time index 7 or -3 and count index 6 or -1 become 0, and length 0
    // or 10001 becomes 100. The last row keeps the highest accepted values: 200, 23, 10000, 6 and
    // 5.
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
        h.ZoneLength[24] = 77;
        h.FanTop[1] = 9;
        TakeSlot1HeaderIntoSettings(t.s());
        const OptionsRecord& o = t.s().Options;
        EXPECT_EQ(o.LineSpeed, c.wantSpeed);
        // The corrected speed is also written back into the header record.
        EXPECT_EQ(h.LineSpeed, c.wantSpeed);
        EXPECT_EQ(o.ZoneCountMinus1, c.wantZones);
        EXPECT_EQ(o.LineLength, c.wantLength);
        EXPECT_EQ(o.SampleTimeIdx, c.wantTime);
        EXPECT_EQ(o.SampleCountIdx, c.wantCount);
        EXPECT_EQ(o.ChannelMask.text(), c.wantMask);
        EXPECT_EQ(o.Customer.trimmed(), "ACME");
        EXPECT_EQ(o.ZoneLength[24], 77);
        EXPECT_EQ(o.FanTop[1], 0); // fan tables are not taken over
        EXPECT_EQ(t.s().ProfileMaxIntTemp, 512);
        EXPECT_EQ(t.s().ProfileBatteryMv, 3600);
    }
}

// Going the other way, the fan tables are copied. With ZoneCountMinus1 at 2 only zones 1 to 3 are
// taken, so zone 4 stays 0. A speed of 0 becomes 100 in both the options and the header.
TEST(Slot1Header, SettingsGoIntoTheHeaderForTheZonesInUse) {
    TestState t;
    OptionsRecord& o = t.s().Options;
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

TEST(TypedNumbers, SixteenBitEntriesAreRangeChecked) {
    struct Case {
        const char* text;
        double scale;
        std::optional<int16_t> want;
    };
    // Text is multiplied by the scale and rounded half to even: 12.5 gives 12, 13.5 gives 14, and
    // 23.25 times 10 gives 232. Inner blanks are dropped (" 1 2" gives 12), a non-number gives 0,
    // and anything outside -32768 to 32767 is refused.
    const Case cases[] = {
        {"12.5", 1, 12},
        {"13.5", 1, 14},
        {"abc", 1, 0},
        {" 1 2", 1, 12},
        {"32767", 1, 32767},
        {"32768", 1, std::nullopt},
        {"-32768", 1, -32768},
        {"-32769", 1, std::nullopt},
        {"23.25", 10, 232},
        {"23.75", 10, 238},
        {"3276.7", 10, 32767},
        {"3276.8", 10, std::nullopt},
        {"1e9", 1, std::nullopt}, // the reader takes exponents too
    };
    for (const Case& c : cases)
        EXPECT_EQ(EntryToInt16(QString::fromLatin1(c.text), c.scale), c.want) << c.text;
}

TEST(TypedNumbers, ZoneLengthSumStaysWithinSixteenBits) {
    // Each entry counts as a whole number and a non-number as 0, so 300 + 400 + 0 gives 700; a sum
    // one past 32767 is refused.
    EXPECT_EQ(SumZoneLengths({"300", "400.4", "x"}), 700);
    EXPECT_EQ(SumZoneLengths({}), 0);
    EXPECT_EQ(SumZoneLengths({"20000", "12767"}), 32767);
    EXPECT_EQ(SumZoneLengths({"20000", "12768"}), std::nullopt);
}

TEST(TypedNumbers, StartTemperature) {
    // Tenths turn into text with no trailing .0, so 150 reads 15.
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
    for (const Case& c : cases) {
        const StartTempEntry e = StartTempFromBox(QString::fromLatin1(c.text));
        EXPECT_EQ(e.x10, c.x10) << c.text;
        EXPECT_EQ(e.refusal, QString::fromLatin1(c.refusal)) << c.text;
    }
    // The shut-down cannot ask: a number is held within the field, no number keeps what was
    // stored.
    EXPECT_EQ(StartTempX10ForShutDown("5000", 150), 32767);
    // -5000 is -50000 tenths, held at the bottom of the field.
    EXPECT_EQ(StartTempX10ForShutDown("-5000", 150), -32768);
    EXPECT_EQ(StartTempX10ForShutDown("23.25", 150), 232);
    EXPECT_EQ(StartTempX10ForShutDown("hot", 150), 150);
}

TEST(ModelRows, PcbAndTavoTables) {
    // These rows agree with the cases above: model 2 has no vibration and is all temperature in
    // MaxLabelPlan, and TavoChannelCountOf gives 6 only for model 1, as the layout test assumes.
    EXPECT_EQ(DeviceModelMask(0), "11111111");
    EXPECT_EQ(DeviceModelTable(1).tempChannelCount, 4);
    EXPECT_FALSE(HasVibration(2));
    EXPECT_EQ(DeviceModelMask(3), "11111100");
    EXPECT_EQ(TavoChannelCountOf(0), 8);
    EXPECT_EQ(TavoChannelCountOf(1), 6);
    EXPECT_EQ(TavoChannelCountOf(2), 8);
}
