// The "Sampling Data" sheet cell by cell, written to a recording sheet.

#include "excel_fixture.h"

using ExcelLayout = ExcelFixture;

TEST_F(ExcelLayout, HeaderBlockHoldsTitleDateProductAndLoggerTexts) {
    const RecordingSheet sheet = write();
    EXPECT_EQ(sheet.width, 8);
    const std::pair<const char*, QString> texts[] = {
        {"B1", "*** QLN-K42HXZ Test Results ***"},
        {"A3", "Checked at "},
        // The date, then the time.
        {"C3", "2019-03-07"},
        {"D3", "14:05:09"},
        {"A4", "Customer Name: "},
        {"C4", "ACME" + QString(16, u' ')},
        {"A5", "Job No: "},
        {"C5", "J-17" + QString(16, u' ')},
        {"A6", "Batch No: "},
        {"C6", "B3" + QString(18, u' ')},
        {"A7", "Solder Type: "},
        {"C7", "SAC305" + QString(14, u' ')},
        {"A8", "Machine No: "},
        {"C8", "M2" + QString(18, u' ')},
        {"A9", "Line Speed(cm/min): "},
        {"A10", "Line Length(mm): "},
        {"A11", "Sampling Time(sec): "},
        {"A12", "Total Samples: "},
        {"A13", "Highest Int Temp('C): "},
        {"A14", "Battery Volt(V): "},
        {"B15", "--- Zone Setting ---"},
        {"B20", "--- Sampling Data ---"},
    };
    for (const auto& [ref, want] : texts)
        EXPECT_EQ(sheet.textAt(QString::fromLatin1(ref)), want) << ref;
    // The settings' numbers are numbers that show as the patterns format them.
    EXPECT_EQ(sheet.shownAt("C9"), "80");
    EXPECT_EQ(sheet.shownAt("C13"), "42.5");
    EXPECT_EQ(sheet.shownAt("C14"), "3.65");
    EXPECT_EQ(sheet.at("C10"), nullptr); // "####" shows nothing for a zero length
    ASSERT_TRUE(sheet.at("C11") && sheet.at("C11")->number);
    EXPECT_DOUBLE_EQ(sheet.at("C11")->value, 0.5);
    ASSERT_TRUE(sheet.at("C12") && sheet.at("C12")->number);
    EXPECT_DOUBLE_EQ(sheet.at("C12")->value, 8000);
    for (const char* empty : {"A1", "C1", "A2", "B3", "B4", "D4", "A15", "A16", "A20", "C20"})
        EXPECT_EQ(sheet.at(QString::fromLatin1(empty)), nullptr) << empty;
}

// The date was once cut after eight characters, a rule for a short date text: "2024-03-" and
// "15 09:30". Every form the program shows a run's date and time in keeps its whole date.
TEST_F(ExcelLayout, TheDateCellHoldsTheWholeDateAndTheNextCellTheTime) {
    struct Case {
        const char* shown;
        const char* date;
        const char* time;
    };
    const Case cases[] = {
        {"2024-03-15 09:30", "2024-03-15", "09:30"},        // from the file name
        {"2019-03-07  14:05:09", "2019-03-07", "14:05:09"}, // the file's last-write time
        {"2024-12-31 23:59:59", "2024-12-31", "23:59:59"},  // a download's time
        {"2024-03-15", "2024-03-15", ""},                   // a date alone
        // The text as a label may hold it, with blanks around it: none goes into a cell.
        {"  2024-03-15 09:30  ", "2024-03-15", "09:30"},
        {" 2024-03-15 ", "2024-03-15", ""},
    };
    for (const Case& c : cases) {
        RecordingSheet sheet;
        WriteExcelDataSheet(ExcelSheetSourceOf(s, QString::fromLatin1(c.shown)), sheet);
        EXPECT_EQ(sheet.textAt("C3"), QString::fromLatin1(c.date)) << c.shown;
        EXPECT_EQ(sheet.textAt("D3"), QString::fromLatin1(c.time)) << c.shown;
    }
}

// A logger reading of 0 is no reading: its cell stays empty, as the screen, the page and the text
// report leave it.
TEST_F(ExcelLayout, NumbersOfTheHeaderFollowTheirPatterns) {
    struct Case {
        int intTempX10, batteryMv, lineLength;
        const char *intTemp, *battery, *length;
    };
    const Case cases[] = {
        {425, 3650, 0, "42.5", "3.65", ""},           {420, 3000, 1250, "42.", "3.0", "1250"},
        {0, 3005, 7, "<none>", "3.005", "7"},         {-15, 0, -40, "-1.5", "<none>", "-40"},
        {1234, 3333, 9999, "123.4", "3.333", "9999"},
    };
    for (const Case& c : cases) {
        ChannelRecord& h = s.Store.at(1, 1);
        h.MaxIntTempX10 = int16_t(c.intTempX10);
        h.BatteryMilliVolt = int16_t(c.batteryMv);
        h.LineLength = int16_t(c.lineLength);
        const RecordingSheet sheet = write();
        EXPECT_EQ(sheet.shownAt("C13"), c.intTemp) << c.intTempX10;
        EXPECT_EQ(sheet.shownAt("C14"), c.battery) << c.batteryMv;
        if (*c.length)
            EXPECT_EQ(sheet.shownAt("C10"), c.length) << c.lineLength;
        else
            EXPECT_EQ(sheet.at("C10"), nullptr) << c.lineLength;
    }
}

TEST_F(ExcelLayout, ZoneTableHasTheSettingsRecordsZoneCountWithTheHeadersValues) {
    s.Options.ZoneCountMinus1 = 11;
    s.Store.at(1, 1).ZoneCountMinus1 = 3; // the header's own count is not used
    const RecordingSheet sheet = write();
    EXPECT_EQ(sheet.textAt("A17"), "TOP('C)");
    EXPECT_EQ(sheet.textAt("A18"), "BOT('C)");
    EXPECT_EQ(sheet.textAt("A19"), "Length(mm)");
    for (int z = 1; z <= 12; ++z) {
        const QChar col(u'A' + z + 1);
        EXPECT_EQ(sheet.textAt(col + QStringLiteral("16")), QStringLiteral("Z%1").arg(z));
        EXPECT_EQ(sheet.shownAt(col + QStringLiteral("17")), QString::number(100 + z));
        EXPECT_EQ(sheet.shownAt(col + QStringLiteral("18")), QString::number(91 + z)) << z;
        EXPECT_EQ(sheet.shownAt(col + QStringLiteral("19")), QString::number(300 + z));
    }
    for (const char* past : {"O16", "O17", "O18", "O19", "B16", "B17"})
        EXPECT_EQ(sheet.at(QString::fromLatin1(past)), nullptr) << past;
}

TEST_F(ExcelLayout, ChannelHeadingsFollowTheModel) {
    struct Case {
        int model, channels;
        const char* headings; // row 21 from column A, "|" between cells
    };
    const Case cases[] = {
        {0, 8, "Sample No|Time(sec)|Ch1|Ch2|Ch3|Ch4|Ch5|Ch6|X-v|Z-v"},
        {1, 6, "Sample No|Time(sec)|Ch1|Ch2|Ch3|Ch4|X-v|Z-v"},
        {2, 8, "Sample No|Time(sec)|Ch1|Ch2|Ch3|Ch4|Ch5|Ch6|Ch7|Ch8"},
        {3, 6, "Sample No|Time(sec)|Ch1|Ch2|Ch3|Ch4|Ch5|Ch6"},
    };
    for (const Case& c : cases) {
        s.Options.PcbModel = int16_t(c.model);
        s.PcbChannelCount = int16_t(c.channels);
        const RecordingSheet sheet = write();
        QStringList row;
        for (const auto& [pos, cell] : sheet.cells)
            if (pos.first == 21)
                row << cell.text;
        EXPECT_EQ(row.join(u'|'), c.headings) << c.model;
    }
}

TEST_F(ExcelLayout, SampleRowsHoldNumberTimeAndEachReadingUntilNoTemperatureReads) {
    const RecordingSheet sheet = write();
    const std::pair<const char*, const char*> cells[] = {
        {"A22", "1"},    {"B22", "0.0"},   {"C22", ".5"},  {"E22", "245.6"}, {"F22", ".0"},
        {"I22", "0.50"}, {"J22", "-0.10"}, {"A23", "2"},   {"B23", "0.5"},   {"D23", "100.2"},
        {"B24", "1.0"},  {"A25", "4"},     {"B25", "1.5"}, {"D25", "100.4"},
    };
    for (const auto& [ref, want] : cells)
        EXPECT_EQ(sheet.shownAt(QString::fromLatin1(ref)), want) << ref;
    // 3500 and above leave the cell empty; zero is a reading and is written.
    EXPECT_EQ(sheet.at("D22"), nullptr);
    EXPECT_EQ(sheet.shownAt("C23"), ".0");
    // Sample 5 has no temperature reading: the rows end there, sample 6 is not exported.
    EXPECT_FALSE(sheet.rowWritten(26));
    EXPECT_FALSE(sheet.rowWritten(27));
}

// Once every value was a text cell, so the sheet could be neither summed nor charted. The values
// are number cells holding the number their text reads, in the pattern as number format; the
// labels, product texts and the date stay texts.
TEST_F(ExcelLayout, ValuesAreNumberCellsInTheirPatternsAndLabelsStayTexts) {
    s.Store.at(1, 1).LineLength = 1250;
    const RecordingSheet sheet = write();
    struct Case {
        const char* ref;
        double value;
        const char* format;
    };
    const Case numbers[] = {
        {"C9", 80, "##0"},       {"C10", 1250, "####"},  {"C11", 0.5, ""},
        {"C12", 8000, ""},       {"C13", 42.5, "##0.#"}, {"C14", 3.65, "0.0##"},
        {"C17", 101, "##0"},     {"C18", 92, "##0"},     {"E19", 303, "##0"},
        {"A22", 1, "###0"},      {"B23", 0.5, "###0.0"}, {"C22", 0.5, "###.0"},
        {"E22", 245.6, "###.0"}, {"F22", 0, "###.0"},    {"I22", 0.5, "0.00"},
        {"J22", -0.1, "0.00"},
    };
    for (const Case& c : numbers) {
        const auto* cell = sheet.at(QString::fromLatin1(c.ref));
        ASSERT_TRUE(cell && cell->number) << c.ref;
        EXPECT_DOUBLE_EQ(cell->value, c.value) << c.ref;
        EXPECT_EQ(cell->format, QString::fromLatin1(c.format)) << c.ref;
    }
    for (const char* text :
         {"B1", "A3", "C3", "D3", "A4", "C4", "C8", "A9", "A17", "C16", "A21", "C21", "I21"}) {
        const auto* cell = sheet.at(QString::fromLatin1(text));
        ASSERT_TRUE(cell) << text;
        EXPECT_FALSE(cell->number) << text;
    }
    // A whole internal temperature shows its bare point as a literal of the format.
    s.Store.at(1, 1).MaxIntTempX10 = 420;
    // A value is stored as it shows: 5/3000 g shows as 0.00 and holds 0.
    s.Store.at(1, 1).BatteryMilliVolt = 1;
    sample(1, 7, 5); // 5/3000 g shows as 0.00
    const RecordingSheet again = write();
    EXPECT_DOUBLE_EQ(again.at("C14")->value, 0.001);
    EXPECT_DOUBLE_EQ(again.at("I22")->value, 0.0);
    EXPECT_EQ(again.shownAt("I22"), "0.00");
    EXPECT_DOUBLE_EQ(again.at("C13")->value, 42);
    EXPECT_EQ(again.at("C13")->format, "##0\".\"");
    EXPECT_EQ(again.shownAt("C13"), "42.");
}

TEST_F(ExcelLayout, TemperatureModelsDivideEveryChannelByTen) {
    s.Options.PcbModel = 2;
    const RecordingSheet sheet = write();
    EXPECT_EQ(sheet.shownAt("I22"), "150.0");
    EXPECT_EQ(sheet.shownAt("J22"), "-30.0");
}

TEST_F(ExcelLayout, TimeColumnStepsByTheSamplingTime) {
    struct Case {
        int code;
        const char *b23, *b25;
        double interval;
    };
    const Case cases[] = {{0, "0.1", "0.3", 0.1},
                          {3, "1.0", "3.0", 1},
                          {6, "10.0", "30.0", 10},
                          {2, "0.5", "1.5", 0.5}};
    for (const Case& c : cases) {
        s.Store.at(1, 1).SampleTimeIdx = int16_t(c.code);
        const RecordingSheet sheet = write();
        EXPECT_EQ(sheet.shownAt("B22"), "0.0");
        EXPECT_EQ(sheet.shownAt("B23"), c.b23) << c.code;
        EXPECT_EQ(sheet.shownAt("B25"), c.b25) << c.code;
        EXPECT_DOUBLE_EQ(sheet.at("C11")->value, c.interval);
    }
}

TEST_F(ExcelLayout, NoSampleRowWhenTheFirstSampleHasNoTemperatureReading) {
    for (int ch = 1; ch <= 6; ++ch)
        sample(1, ch, 0);
    const RecordingSheet sheet = write();
    EXPECT_TRUE(sheet.rowWritten(21));
    EXPECT_FALSE(sheet.rowWritten(22));
}

TEST_F(ExcelLayout, OnlyTheModelsTemperatureChannelsDecideWhereRowsEnd) {
    // Model 1 tests channels 1 to 4: a reading in channel 5 alone does not keep the rows going.
    s.Options.PcbModel = 1;
    s.PcbChannelCount = 6;
    for (int ch = 1; ch <= 4; ++ch)
        sample(2, ch, 0);
    sample(2, 5, 1800);
    const RecordingSheet sheet = write();
    EXPECT_TRUE(sheet.rowWritten(22));
    EXPECT_FALSE(sheet.rowWritten(23));
}

TEST_F(ExcelLayout, UnknownModelLeavesTheTitleEmptyAndWritesNoSampleRow) {
    s.Options.PcbModel = 7;
    const RecordingSheet sheet = write();
    EXPECT_EQ(sheet.textAt("B1"), "");
    EXPECT_TRUE(sheet.rowWritten(21));
    EXPECT_FALSE(sheet.rowWritten(22));
}

TEST_F(ExcelLayout, ProgressRunsFromOneToAHundredOverTheRows) {
    s.ProfileSampleCount = 4;
    std::vector<int> progress;
    write(&progress);
    const std::vector<int> want{1, 2, 3, 4, 5, 29, 53, 76, 100};
    EXPECT_EQ(progress, want);
}

// Values that a damaged file or an unset state can hold must neither divide by zero nor read
// outside the record.
TEST_F(ExcelLayout, OutOfRangeCountsAndCodesWriteWhatTheyCan) {
    struct Case {
        const char* name;
        int sampleCount, channels, timeCode, countCode, zonesMinus1;
    };
    const Case cases[] = {
        {"no samples", 0, 8, 2, 0, 2},           {"negative count", -5, 8, 2, 0, 2},
        {"beyond the record", 9000, 8, 2, 0, 2}, {"too many channels", 8000, 12, 2, 0, 2},
        {"one channel", 8000, 1, 2, 0, 2},       {"no channel", 8000, -3, 2, 0, 2},
        {"sampling code", 8000, 8, 99, 0, 2},    {"count code", 8000, 8, 2, -1, 2},
        {"zone count", 8000, 8, 2, 0, 40},       {"negative zones", 8000, 8, 2, 0, -9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.ProfileSampleCount = int16_t(c.sampleCount);
        s.PcbChannelCount = int16_t(c.channels);
        s.Store.at(1, 1).SampleTimeIdx = int16_t(c.timeCode);
        s.Store.at(1, 1).SampleCountIdx = int16_t(c.countCode);
        s.Options.ZoneCountMinus1 = int16_t(c.zonesMinus1);
        // A reading in every sample, so only the count can end the rows.
        for (int i = 1; i <= SamplesPerChannel; ++i)
            sample(i, 1, 300);
        std::vector<int> progress;
        const RecordingSheet sheet = write(&progress);
        EXPECT_EQ(sheet.textAt("A21"), "Sample No");
        const int rows = std::clamp(c.sampleCount, 0, SamplesPerChannel);
        EXPECT_EQ(sheet.rowWritten(21 + rows + 1), false);
        if (rows > 0 && c.channels >= 1) {
            EXPECT_TRUE(sheet.rowWritten(21 + rows));
        }
        EXPECT_EQ(sheet.at("C11") != nullptr, c.timeCode == 2);
        EXPECT_EQ(sheet.at("C12") != nullptr, c.countCode == 0);
        // An unknown sampling time leaves the time column empty rather than guessing.
        EXPECT_EQ(sheet.at("B22") != nullptr, c.timeCode == 2 && rows > 0 && c.channels >= 1);
        EXPECT_FALSE(progress.empty());
        EXPECT_LE(progress.back(), 100);
    }
}

TEST(WorkbookName, TakesTheDataFileNameUpToItsLastDot) {
    const std::pair<const char*, const char*> cases[] = {
        {"/runs/oven.qpx", "/runs/oven.xlsx"},
        {"/data/line.run.qpx", "/data/line.run.xlsx"},
        {"/data/oven.", "/data/oven.xlsx"},
        {"/home/a.b/oven", "/home/a.b/oven.xlsx"},
        {"oven", "oven.xlsx"},
        {"C:\\data\\line.run.qpx", "C:\\data\\line.run.xlsx"},
    };
    for (const auto& [in, want] : cases)
        EXPECT_EQ(WorkbookPathFor(QString::fromLatin1(in)), want) << in;
}
