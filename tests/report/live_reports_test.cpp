/*
 * Tests the live-report writers: folder lookup and creation, the fixed-width sample table, and the
 * tab-separated Test Results report, both as bytes and as files. Each test starts from blankSet,
 * where every sample of channels 1 to 8 is SampleNone, and sets only the samples or header fields
 * it checks. reportSet adds header texts and one set zone on top of that. The formatters are
 * compared byte for byte with text built inside the test. The file writers are compared with what
 * the formatter returns for the same input, and each file test works in its own QTemporaryDir.
 */
#include "report/live_reports.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace live_reports;

namespace {

// A sample a test leaves unset stays SampleNone, which the sample table writes as "0000" (see
// TwoHundredSamplesGiveAThousandRows).
std::unique_ptr<ProfileSet> blankSet() {
    auto set = std::make_unique<ProfileSet>();
    for (int c = 1; c <= 8; ++c)
        (*set)[c].fillSamples(SampleNone);
    return set;
}

// Returns an empty array when the file cannot be opened, so a missing file fails the comparison
// instead of stopping the test.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ---- fixed folders ----

TEST(FixedFolder, MissingFolderIsCreatedInCapitalsWithItsParents) {
    QTemporaryDir tmp;
    const QString root = tmp.filePath("home/user");
    QString err;
    // The root is two levels below the temporary folder and does not exist yet, so the creating
    // call must make the parents as well; the folder comes back named in capitals.
    const QString path = FixedFolder(root, "Vordanex", true, &err);
    ASSERT_FALSE(path.isEmpty()) << err.toStdString();
    EXPECT_TRUE(QDir(path).exists());
    EXPECT_EQ(QDir(path).dirName(), "VORDANEX");
}

TEST(FixedFolder, MixedAndUpperCaseSpellingsReachTheSameFolder) {
    QTemporaryDir tmp;
    // The lower-case folder already exists. Both spellings must resolve to it, and a directory
    // count of one shows that no second folder was made.
    QDir(tmp.path()).mkdir("vordanex_qrx");
    const QString a = FixedFolder(tmp.path(), "VORDANEX_QRX");
    const QString b = FixedFolder(tmp.path(), "Vordanex_Qrx");
    EXPECT_EQ(a, b);
    EXPECT_EQ(QDir(a).dirName(), "vordanex_qrx");
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

TEST(FixedFolder, FolderThatCannotBeMadeIsReportedNotRetriedForever) {
    QTemporaryDir tmp;
    // A plain file where the root folder should be: nothing can be made below it.
    QFile f(tmp.filePath("root"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QString err;
    // A plain file stands where the root should be, so the call returns an empty path and fills
    // err instead of retrying.
    EXPECT_TRUE(FixedFolder(tmp.filePath("root"), "VORDANEX", true, &err).isEmpty());
    EXPECT_FALSE(err.isEmpty());
    err.clear();
    auto set = blankSet();
    // The sample-table writer reports the same failure through its return value and err.
    EXPECT_FALSE(WriteSampleTableFile(tmp.filePath("root"), "A.txt", *set,
                                      SampleTableLayoutForTavoRun(0, 8), 1, &err));
    EXPECT_FALSE(err.isEmpty());
}

// ---- sample table ----

TEST(SampleTable, LayoutsByModel) {
    // count is the expected columnCount; each cols pair is a channel number and whether that
    // column is a vibration column.
    struct Row {
        const char* name;
        SampleTableLayout layout;
        int count;
        std::vector<std::pair<int, bool>> cols;
    };
    // Only model 1 with six channels marks channels 5 and 6 as vibration, for both the Tavo and
    // the PCB layouts. Every other case, including the unknown Tavo code 3, gives six plain
    // columns.
    const std::vector<Row> rows = {
        {"Tavo K42HXZ",
         SampleTableLayoutForTavoRun(0, 8),
         6,
         {{1, false}, {2, false}, {3, false}, {4, false}, {5, false}, {6, false}}},
        {"Tavo K44HXZ",
         SampleTableLayoutForTavoRun(1, 6),
         6,
         {{1, false}, {2, false}, {3, false}, {4, false}, {5, true}, {6, true}}},
        {"Tavo K48HX",
         SampleTableLayoutForTavoRun(2, 8),
         6,
         {{1, false}, {2, false}, {3, false}, {4, false}, {5, false}, {6, false}}},
        {"PCB K44HXZ",
         SampleTableLayoutForPcb(1, 6),
         6,
         {{1, false}, {2, false}, {3, false}, {4, false}, {5, true}, {6, true}}},
        {"PCB K42",
         SampleTableLayoutForPcb(3, 6),
         6,
         {{1, false}, {2, false}, {3, false}, {4, false}, {5, false}, {6, false}}},
        {"PCB K48HX",
         SampleTableLayoutForPcb(2, 8),
         6,
         {{1, false}, {2, false}, {3, false}, {4, false}, {5, false}, {6, false}}},
        {"PCB K42HXZ",
         SampleTableLayoutForPcb(0, 8),
         6,
         {{1, false}, {2, false}, {3, false}, {4, false}, {5, false}, {6, false}}},
        {"Tavo of a code that names no fixture logger",
         SampleTableLayoutForTavoRun(3, 8),
         6,
         {{1, false}, {2, false}, {3, false}, {4, false}, {5, false}, {6, false}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.layout.columnCount, r.count);
        ASSERT_EQ(r.layout.columns.size(), r.cols.size());
        for (size_t i = 0; i < r.cols.size(); ++i) {
            EXPECT_EQ(r.layout.columns[i].channel, r.cols[i].first);
            EXPECT_EQ(r.layout.columns[i].vibration, r.cols[i].second);
        }
    }
}

TEST(SampleTable, SmallTableByteForByte) {
    auto set = blankSet();
    // K44HXZ Tavo run: four temperature channels, X-v and Z-v on channels 5 and 6.
    const int16_t temps[2][4] = {{1234, 87, 3500, 0}, {1, 9999, 250, 3499}};
    const int16_t vib[2][2] = {{3000, 2983}, {15, 0}};
    for (int s = 1; s <= 2; ++s) {
        for (int c = 1; c <= 4; ++c)
            (*set)[c].Samples[s] = temps[s - 1][c - 1];
        (*set)[5].Samples[s] = vib[s - 1][0];
        (*set)[6].Samples[s] = vib[s - 1][1];
    }
    // The first line holds the column count and the row count: two samples give ten rows because
    // each sample row is written five times. Temperatures 3500 and 9999 come out as 0000. The
    // vibration values 3000, 2983 and 15 come out as 0100, 0099 and 0001.
    const QByteArray t = FormatSampleTable(*set, SampleTableLayoutForTavoRun(1, 6), 2);
    const QByteArray r1 = "1234      0087      0000      0000      0100      0099      \r\n";
    const QByteArray r2 = "0001      0000      0250      3499      0001      0000      \r\n";
    QByteArray expected = "6         0010      \r\n";
    for (int i = 0; i < 5; ++i)
        expected += r1;
    for (int i = 0; i < 5; ++i)
        expected += r2;
    EXPECT_EQ(t, expected);
}

TEST(SampleTable, TwoHundredSamplesGiveAThousandRows) {
    auto set = blankSet();
    const QByteArray t = FormatSampleTable(*set, SampleTableLayoutForTavoRun(0, 8), 200);
    // 200 samples times 5 gives 1000 rows; with the first line, that makes 1001 line endings.
    EXPECT_TRUE(t.startsWith("6         1000      \r\n"));
    EXPECT_EQ(t.count("\r\n"), 1001);
    // A never-recorded sample (4095) is written "0000".
    EXPECT_TRUE(t.contains("0000      0000      0000      0000      0000      0000      \r\n"));
}

TEST(SampleTable, LongRunCountDoesNotOverflow) {
    auto set = blankSet();
    // 8000 samples give 40000 rows, which is above the int16 range, and the count is still written
    // in full with five digits.
    const QByteArray t = FormatSampleTable(*set, SampleTableLayoutForTavoRun(0, 8), 8000);
    EXPECT_TRUE(t.startsWith("6         40000      \r\n"));
    EXPECT_EQ(t.count("\r\n"), 40001);
}

TEST(SampleTable, WrittenWholeReplacingAnOlderLongerFile) {
    QTemporaryDir tmp;
    QDir(tmp.path()).mkdir("Vordanex");
    const QString old = tmp.filePath("Vordanex/B.txt");
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The old file is far longer than the new table, so any leftover bytes would make the
        // comparison below fail.
        f.write(QByteArray(100000, 'x'));
    }
    auto set = blankSet();
    QString path, err;
    ASSERT_TRUE(WriteSampleTableFile(tmp.path(), "B.txt", *set, SampleTableLayoutForTavoRun(0, 8),
                                     1, &err, &path))
        << err.toStdString();
    // The existing mixed-case "Vordanex" folder is reused, and the returned path names the old
    // file.
    EXPECT_EQ(QFileInfo(path).absoluteFilePath(), QFileInfo(old).absoluteFilePath());
    EXPECT_EQ(readAll(old), FormatSampleTable(*set, SampleTableLayoutForTavoRun(0, 8), 1));
}

// ---- Test Results ----

std::unique_ptr<ProfileSet> reportSet() {
    // These header fields are the values that expectedHeader spells out.
    auto set = blankSet();
    ChannelRecord& h = (*set)[1];
    h.Customer = QStringLiteral("ACME");
    h.JobNo = QStringLiteral("J1");
    h.BatchNo = QStringLiteral("B2");
    h.SolderType = QStringLiteral("SAC305");
    h.MachineNo = QStringLiteral("M3");
    h.LineSpeed = 90;
    h.LineLength = 0;
    h.MaxIntTempX10 = 456;
    h.BatteryMilliVolt = 3612;
    for (int z = 1; z <= 24; ++z) {
        h.ZoneUpperTemp[z] = 0;
        h.ZoneLowerTemp[z] = 0;
        h.ZoneLength[z] = 0;
    }
    // Zone 1 alone is set: 150.5 shows as 151 and 140.4 as 140, rounded to whole degrees. The
    // other 23 zones show 0.
    h.ZoneUpperTemp[1] = 150.5f;
    h.ZoneLowerTemp[1] = 140.4f;
    h.ZoneLength[1] = 300;
    return set;
}

// Builds the report text up to the column headings; only the title and the channel headings vary
// between callers. A zero line length leaves the field empty after its tab, and all 24 zones are
// always listed.
QByteArray expectedHeader(const char* title, const char* columns) {
    QByteArray e;
    e += QByteArray("\t*** ") + title + " Test Results ***\r\n";
    e += "Checked at \t2024-03-15  14:25:30\r\n";
    e += "Customer Name: \tACME                \r\n";
    e += "Job No: \tJ1                  \r\n";
    e += "Batch No: \tB2                  \r\n";
    e += "Solder Type: \tSAC305              \r\n";
    e += "Machine No: \tM3                  \r\n";
    e += "Line Speed(cm/min): \t90\r\n";
    e += "Line Length(mm): \t\r\n";
    e += "Sampling Time(sec): \t0.5\r\n";
    e += "Total Samples: \t8000\r\n";
    e += "Highest Int Temp('C):\t45.6\r\n";
    e += "Battery Volt(V): \t3.612\r\n";
    e += "\t--- Zone Setting ---\r\n";
    QByteArray z = "\t", up = "Up('C)", lo = "Lo('C)", le = "Le(mm)";
    for (int k = 1; k <= 24; ++k) {
        z += "Z" + QByteArray::number(k) + "\t";
        up += k == 1 ? "\t151" : "\t0";
        lo += k == 1 ? "\t140" : "\t0";
        le += k == 1 ? "\t300" : "\t0";
    }
    e += z + "\r\n" + up + "\r\n" + lo + "\r\n" + le + "\r\n";
    e += "\t--- Sampling Data ---\r\n";
    e += QByteArray("Sample\tSec") + columns + "\r\n";
    return e;
}

// last caps the sample rows. An interval of 0.5 makes the Sec column read 0.0, 0.5, 1.0.
TestResultsInput reportInput(int model, int channels, int last) {
    TestResultsInput in;
    in.pcbModel = model;
    in.pcbChannelCount = channels;
    in.sampleInterval = 0.5;
    in.totalSamples = 8000;
    in.lastSample = last;
    in.checkedAt = QDateTime(QDate(2024, 3, 15), QTime(14, 25, 30));
    return in;
}

TEST(TestResults, SmallK44ReportByteForByte) {
    auto set = reportSet();
    // Sample 1: valid temperatures and accelerations; sample 2: invalid cells of each kind;
    // sample 3: only an acceleration is valid, which ends the rows.
    const int16_t rows[3][6] = {
        {1234, 5, 0, -3, 3000, 0}, {3500, 250, 4095, 1, 3500, 15}, {0, 3500, 0, 4095, 300, 300}};
    for (int s = 1; s <= 3; ++s)
        for (int c = 1; c <= 6; ++c)
            (*set)[c].Samples[s] = rows[s - 1][c - 1];
    (*set)[1].Samples[4] = 1000; // after the end: never looked at
    // lastSample is 500, but the rows end at sample 3 because none of its four temperature
    // channels holds a valid reading.
    const QByteArray got = FormatTestResults(*set, reportInput(1, 6, 500));
    QByteArray e = expectedHeader("QLN-K44HXZ", "\tCh1\tCh2\tCh3\tCh4\tX-v\tZ-v");
    // Traced: 1234 gives 123.4, 5 gives .5, 0 and -3 give 0, an acceleration of 3000 gives 1.00,
    // and 0 gives 0.00.
    e += "1\t0.0\t123.4\t.5\t0\t0\t1.00\t0.00\r\n";
    // The invalid acceleration keeps its (empty) cell.
    e += "2\t0.5\t0\t25.0\t0\t.1\t\t0.01\r\n";
    EXPECT_EQ(got, e);
}

// The checker's readings by the rule of the screen, the page and the workbook: 0 is no reading (a
// battery the end of a live run could not ask for), left empty rather than printed as 0.0.
TEST(TestResults, AReadingNotGivenIsLeftEmpty) {
    struct Case {
        int intTempX10, batteryMv;
        const char *intTemp, *battery;
    };
    const Case cases[] = {
        {456, 3612, "\t45.6", "\t3.612"},
        {456, 0, "\t45.6", "\t"},
        {0, 3612, "\t", "\t3.612"},
    };
    // A fresh set for each case, so one case's values cannot leak into the next.
    for (const Case& c : cases) {
        auto set = reportSet();
        (*set)[1].MaxIntTempX10 = int16_t(c.intTempX10);
        (*set)[1].BatteryMilliVolt = int16_t(c.batteryMv);
        const QByteArray got = FormatTestResults(*set, reportInput(1, 6, 0));
        // The temperature label has no space before its tab, while the battery label has one.
        EXPECT_TRUE(got.contains(QByteArray("Highest Int Temp('C):") + c.intTemp + "\r\n"))
            << c.intTempX10;
        EXPECT_TRUE(got.contains(QByteArray("Battery Volt(V): ") + c.battery + "\r\n"))
            << c.batteryMv;
    }
}

TEST(TestResults, K48ColumnsAndRowLimit) {
    auto set = reportSet();
    for (int s = 1; s <= 10; ++s)
        for (int c = 1; c <= 8; ++c)
            (*set)[c].Samples[s] = int16_t(100 * c + s);
    // Ten samples hold readings, but lastSample 3 stops the rows after three. Channel c at sample
    // s holds 100*c+s, so channel 1 at sample 1 shows 10.1.
    const QByteArray got = FormatTestResults(*set, reportInput(2, 8, 3));
    QByteArray e = expectedHeader("QLN-K48HX", "\tCh1\tCh2\tCh3\tCh4\tCh5\tCh6\tCh7\tCh8");
    e += "1\t0.0\t10.1\t20.1\t30.1\t40.1\t50.1\t60.1\t70.1\t80.1\r\n";
    e += "2\t0.5\t10.2\t20.2\t30.2\t40.2\t50.2\t60.2\t70.2\t80.2\r\n";
    e += "3\t1.0\t10.3\t20.3\t30.3\t40.3\t50.3\t60.3\t70.3\t80.3\r\n";
    EXPECT_EQ(got, e);
}

TEST(TestResults, RowsEndOnlyByTheModelsTemperatureChannels) {
    auto set = reportSet();
    // K42HXZ ends rows by channels 1..6; channel 7 (X-v) alone does not keep them going.
    (*set)[7].Samples[1] = 300;
    // With only X-v set, no sample row is written and the text ends with the heading line.
    EXPECT_TRUE(FormatTestResults(*set, reportInput(0, 8, 5)).endsWith("\tX-v\tZ-v\r\n"));
    (*set)[6].Samples[1] = 300;
    // Channel 6 at 300 gives 30.0 and keeps the row. X-v at 300 gives 0.10, and channel 8, still
    // SampleNone, leaves an empty last cell.
    EXPECT_TRUE(FormatTestResults(*set, reportInput(0, 8, 5))
                    .endsWith("1\t0.0\t0\t0\t0\t0\t0\t30.0\t0.10\t\r\n"));
}

TEST(TestResults, WrittenIntoTheReportFolder) {
    QTemporaryDir tmp;
    auto set = reportSet();
    QString path, err;
    // The file goes into a VORDANEX_QRX folder under the root, and its bytes equal the formatted
    // report.
    ASSERT_TRUE(WriteTestResultsFile(tmp.path(), "Board1_K42HXZ_PCB_Ref_200519_1423.txt", *set,
                                     reportInput(0, 8, 0), &err, &path))
        << err.toStdString();
    EXPECT_EQ(QFileInfo(path).dir().dirName(), "VORDANEX_QRX");
    EXPECT_EQ(readAll(path), FormatTestResults(*set, reportInput(0, 8, 0)));
}

} // namespace
