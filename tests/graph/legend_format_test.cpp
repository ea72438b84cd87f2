#include "graph/legend_format.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <vector>

using namespace graph;

TEST(DrawnSetNames, ByTheRoleOfTheSlotAndTheFileItHolds) {
    struct Case {
        int slot;
        bool simulation;
        const char* role;
    };
    const Case cases[] = {
        {1, false, "Profile"},  {2, false, "Cur Tavo"},  {3, false, "Ref Tavo"},
        {4, false, "High T/P"}, {5, false, "Low T/P"},   {6, false, "Ref PCB"},
        {7, false, "Cur PCB"},  {8, false, "High T/P"},  {9, false, "Low T/P"},
        {1, true, "Profile"},   {2, true, "Simulation"}, {3, true, "Original"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SetRoleName(c.slot, c.simulation), QString::fromLatin1(c.role))
            << c.slot << " " << c.simulation;
    // The file a slot's name speaks for, without its folder; a computed set names none.
    const std::pair<const char*, const char*> files[] = {
        {"/data/LINE1_K42HXZ_PCB_200519_1000.qpx", "LINE1_K42HXZ_PCB_200519_1000.qpx"},
        {"AB12_K42HXZ_PCB_200601_0930.qpx", "AB12_K42HXZ_PCB_200601_0930.qpx"},
        {" ", ""},
        {"", ""},
    };
    for (const auto& [slotFileName, file] : files)
        EXPECT_EQ(SetFileName(QString::fromLatin1(slotFileName)), QString::fromLatin1(file));
    EXPECT_TRUE(SetRoleName(0, false).isEmpty());
    EXPECT_TRUE(SetRoleName(10, false).isEmpty());
}

TEST(RedrawTickTexts, MaximaTimesAndFileTime) {
    EXPECT_EQ(FormatMaxValue(2455, true), "245.5");
    EXPECT_EQ(FormatMaxValue(4500, false), "1.50");
    EXPECT_EQ(FormatMaxTime(12.25f, 2), "12.3");
    EXPECT_EQ(FormatMaxTime(12.25f, 3), "12");
    EXPECT_EQ(FormatMaxTime(12.5f, 0), "12.5");
    EXPECT_EQ(FormatFileTime(QDateTime(QDate(2019, 3, 7), QTime(14, 5, 9))),
              "2019-03-07  14:05:09");
}

TEST(RedrawTickTexts, BatteryAndInternalTemperatureColours) {
    const Rgb white(255, 255, 255), red(255, 0, 0), black(0, 0, 0);
    struct Case {
        int value;
        QString text;
        Rgb fore, back;
    };
    // A header's 0 is no reading: blank and never in the alarm colours.
    const Case battery[] = {{3499, "3.50", white, red},
                            {3500, "3.50", black, white},
                            {4125, "4.13", black, white},
                            {0, "", black, white}};
    for (const Case& c : battery) {
        const Readout r = BatteryReadout(c.value);
        EXPECT_EQ(r.text, c.text) << c.value;
        EXPECT_EQ(r.fore, c.fore) << c.value;
        EXPECT_EQ(r.back, c.back) << c.value;
    }
    const Case temps[] = {
        {600, "60.0", black, white}, {601, "60.1", white, red}, {0, "", black, white}};
    for (const Case& c : temps) {
        const Readout r = IntTempReadout(c.value);
        EXPECT_EQ(r.text, c.text) << c.value;
        EXPECT_EQ(r.fore, c.fore) << c.value;
        EXPECT_EQ(r.back, c.back) << c.value;
    }
    // The battery told at the end of a live run by the same rule: the file saved, its report and
    // its workbook hold 0 for a battery not read, and show it as no reading.
    const Readout asked = BatteryReadout(0);
    EXPECT_EQ(asked.text, "");
    EXPECT_EQ(asked.back, white);
    EXPECT_EQ(BatteryReadout(3499).back, red);
}
