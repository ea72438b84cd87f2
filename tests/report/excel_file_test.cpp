// The workbook file itself, opened as a spreadsheet program opens it.

#include "excel_fixture.h"
#include "platform/files.h"
#include "support/full_disk.h"
#include "support/xlsx_reader.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

class ExcelFile : public ExcelFixture {
  protected:
    ExcelExportResult exportTo(const QString& path) {
        return ExportExcelWorkbook(ExcelSheetSourceOf(s, QString::fromLatin1(FileTime)), path);
    }
};

namespace {
QString textOf(const XlsxSheet& sheet, const char* ref) {
    const XlsxCell* c = sheet.cell(QString::fromLatin1(ref));
    return c && !c->number ? c->text : QStringLiteral("<none>");
}
// REPORT_XLSX_OUT names a folder that keeps a workbook for a look with a spreadsheet program,
// beside a CSV of what each of its cells shows.
void keep(const XlsxSheet& sheet, const QString& workbook, const QString& name) {
    const QString folder = qEnvironmentVariable("REPORT_XLSX_OUT");
    if (folder.isEmpty())
        return;
    QFile::remove(QDir(folder).filePath(name + QStringLiteral(".xlsx")));
    QFile::copy(workbook, QDir(folder).filePath(name + QStringLiteral(".xlsx")));
    std::map<int, std::map<int, QString>> rows;
    int width = 0;
    for (const auto& [ref, cell] : sheet.cells) {
        int column = 0, i = 0;
        while (i < ref.size() && ref[i].isLetter())
            column = column * 26 + (ref[i++].toLatin1() - 'A' + 1);
        rows[ref.mid(i).toInt()][column] = cell.shown();
        width = std::max(width, column);
    }
    QFile csv(QDir(folder).filePath(name + QStringLiteral(".shown.csv")));
    if (!csv.open(QIODevice::WriteOnly))
        return;
    const int last = rows.empty() ? 0 : rows.rbegin()->first;
    for (int r = 1; r <= last; ++r) {
        QStringList line;
        for (int c = 1; c <= width; ++c)
            line << rows[r][c];
        csv.write(line.join(u',').toUtf8() + '\n');
    }
}

// What a number cell shows: its value in its number format.
QString shownOf(const XlsxSheet& sheet, const char* ref) {
    const XlsxCell* c = sheet.cell(QString::fromLatin1(ref));
    return c && c->number ? c->shown() : QStringLiteral("<none>");
}
} // namespace

TEST_F(ExcelFile, WorkbookHoldsOneSheetWithTheCellsAndColumnWidths) {
    const QString path = ts.path("oven.xlsx");
    const ExcelExportResult r = exportTo(path);
    ASSERT_TRUE(r.ok) << r.error.toStdString();

    const XlsxSheet sheet = ReadXlsxFirstSheet(path);
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    keep(sheet, path, QStringLiteral("oven"));
    EXPECT_EQ(sheet.name, "Sampling Data");
    const auto book = ReadZipEntry(path, QStringLiteral("xl/workbook.xml"));
    ASSERT_TRUE(book);
    EXPECT_EQ(book->count("<sheet "), 1);

    EXPECT_EQ(textOf(sheet, "B1"), "*** QLN-K42HXZ Test Results ***");
    EXPECT_EQ(textOf(sheet, "C3"), "2019-03-07");
    EXPECT_EQ(textOf(sheet, "D3"), "14:05:09");
    // The fixed-length product texts keep their trailing blanks.
    EXPECT_EQ(textOf(sheet, "C4"), "ACME" + QString(16, u' '));
    EXPECT_EQ(textOf(sheet, "A21"), "Sample No");
    EXPECT_EQ(shownOf(sheet, "C22"), ".5");
    EXPECT_EQ(shownOf(sheet, "E22"), "245.6");
    EXPECT_EQ(shownOf(sheet, "I22"), "0.50");
    EXPECT_EQ(shownOf(sheet, "D25"), "100.4");
    // Numbers carry their patterns as number formats, in the file's styles.
    const std::pair<const char*, const char*> formats[] = {
        {"C9", "##0"},     {"C13", "##0.#"}, {"C14", "0.0##"}, {"C17", "##0"},    {"A22", "###0"},
        {"B22", "###0.0"}, {"C22", "###.0"}, {"I22", "0.00"},  {"C11", "General"}};
    for (const auto& [ref, format] : formats) {
        const XlsxCell* c = sheet.cell(QString::fromLatin1(ref));
        ASSERT_TRUE(c && c->number) << ref;
        EXPECT_EQ(c->format, QString::fromLatin1(format)) << ref;
    }
    EXPECT_DOUBLE_EQ(sheet.cell("C22")->value, 0.5);
    EXPECT_DOUBLE_EQ(sheet.cell("J22")->value, -0.1);
    ASSERT_TRUE(sheet.cell("C11") && sheet.cell("C11")->number);
    EXPECT_DOUBLE_EQ(sheet.cell("C11")->value, 0.5);
    ASSERT_TRUE(sheet.cell("C12") && sheet.cell("C12")->number);
    EXPECT_DOUBLE_EQ(sheet.cell("C12")->value, 8000);
    // An empty text and an invalid reading leave their cells out.
    EXPECT_EQ(sheet.cell("C10"), nullptr);
    EXPECT_EQ(sheet.cell("D22"), nullptr);
    EXPECT_EQ(sheet.cell("A26"), nullptr);

    // Width 8 for every column; the file stores it with the font's padding added.
    ASSERT_EQ(sheet.columns.size(), 1u);
    EXPECT_EQ(sheet.columns[0].min, 1);
    EXPECT_EQ(sheet.columns[0].max, 16384);
    EXPECT_GT(sheet.columns[0].width, 8.0);
    EXPECT_LT(sheet.columns[0].width, 9.0);
}

// A run whose date comes from its file name, read back from the workbook: the whole date in C3.
TEST_F(ExcelFile, TheRunsDateReadsWholeInTheWorkbook) {
    const QString path = ts.path("dated.xlsx");
    const ExcelExportResult r =
        ExportExcelWorkbook(ExcelSheetSourceOf(s, QStringLiteral("2024-03-15 09:30")), path);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const XlsxSheet sheet = ReadXlsxFirstSheet(path);
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    EXPECT_EQ(textOf(sheet, "A3"), "Checked at ");
    EXPECT_EQ(textOf(sheet, "C3"), "2024-03-15");
    EXPECT_EQ(textOf(sheet, "D3"), "09:30");
}

TEST_F(ExcelFile, AFullEightChannelProfileKeepsEveryRow) {
    s.Options.PcbModel = 2;
    for (int ch = 1; ch <= 8; ++ch)
        for (int i = 1; i <= 8000; ++i)
            sample(i, ch, int16_t(200 + (i + ch) % 2300));
    const QString path = ts.path("full.xlsx");
    const ExcelExportResult r = exportTo(path);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const XlsxSheet sheet = ReadXlsxFirstSheet(path);
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    keep(sheet, path, QStringLiteral("full"));
    EXPECT_EQ(shownOf(sheet, "A8021"), "8000");
    EXPECT_EQ(shownOf(sheet, "B8021"), "3999.5");
    EXPECT_EQ(shownOf(sheet, "J8021"), "130.8"); // 200 + 8008 % 2300 tenths
    EXPECT_EQ(sheet.cell("A8022"), nullptr);
    // Rows 22 to 8021 with ten cells each, and the header block.
    const auto sampleCells =
        std::count_if(sheet.cells.begin(), sheet.cells.end(),
                      [](const auto& c) { return c.first.mid(1).toInt() >= 22; });
    EXPECT_EQ(sampleCells, 80000);
}

TEST_F(ExcelFile, ExportingAgainReplacesTheWorkbookAndLeavesNoScratchFile) {
    const QString path = ts.path("oven.xlsx");
    ASSERT_TRUE(exportTo(path).ok);
    s.Store.at(1, 1).Customer = QStringLiteral("Second run");
    ASSERT_TRUE(exportTo(path).ok);
    EXPECT_EQ(textOf(ReadXlsxFirstSheet(path), "C4"), "Second run" + QString(10, u' '));
    const QStringList left = QDir(ts.dir.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, QStringList{"oven.xlsx"});
}

TEST_F(ExcelFile, AFolderThatCannotTakeTheFileIsReportedWithItsReason) {
    const QString path = ts.path("no such folder/oven.xlsx");
    const ExcelExportResult r = exportTo(path);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(ExcelFile, ATargetThatIsAFolderIsReportedAndKept) {
    QDir(ts.dir.path()).mkdir(QStringLiteral("oven.xlsx"));
    const QString path = ts.path("oven.xlsx");
    const ExcelExportResult r = exportTo(path);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(QFileInfo(path).isDir());
}

namespace {
// A lock file as a lock of this program writes it, but naming another process.
void goneExportsLock(const QString& lockPath, qint64 pid) {
    QByteArray content;
    {
        QLockFile lock(lockPath);
        EXPECT_TRUE(lock.tryLock(0));
        QFile f(lockPath);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        content = f.readAll();
    }
    content = QByteArray::number(pid) + content.mid(content.indexOf('\n'));
    QFile out(lockPath);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(content);
}

// A scratch folder as an export makes it, in `temp`, and beside it a lock naming `pid` when
// pid > 0.
QString scratchFolder(const QString& temp, const QString& suffix, qint64 pid) {
    const QString dir = QDir(temp).filePath(QString::fromLatin1(ExportScratchPrefix) + suffix);
    QDir().mkpath(dir);
    QFile(QDir(dir).filePath(QStringLiteral("sheet.xlsx"))).open(QIODevice::WriteOnly);
    if (pid > 0)
        goneExportsLock(dir + QString::fromLatin1(ExportScratchLockSuffix), pid);
    return dir;
}

qint64 goneProcess() {
    QProcess p;
    p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    p.waitForFinished();
    return p.readAllStandardOutput().trimmed().toLongLong();
}

void makeOld(const QString& path) {
    const struct timespec old[2] = {{std::time(nullptr) - 7200, 0}, {std::time(nullptr) - 7200, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), old, 0);
}
} // namespace

// A killed export once left its scratch folder behind for good. The next export removes the
// folders of earlier runs, but not one that a running export holds, nor anything else. An export
// takes its lock before it makes its folder: a folder without a lock is no running export's, and
// goes at once (it was once kept until it was an hour old, while the README said the next export
// removes it); a lock held without its folder is an export about to make it.
TEST(ExportScratch, FoldersOfGoneExportsAreRemovedOthersKept) {
    QTemporaryDir temp;
    const QString prefix = QDir(temp.path()).filePath(QString::fromLatin1(ExportScratchPrefix));
    const QString lockSuffix = QString::fromLatin1(ExportScratchLockSuffix);
    const qint64 gone = goneProcess();
    const QString dead = scratchFolder(temp.path(), QStringLiteral("dead01"), gone);
    const QString live = scratchFolder(temp.path(), QStringLiteral("live01"), 0);
    QLockFile running(live + lockSuffix);
    ASSERT_TRUE(running.tryLock(0));
    QLockFile starting(prefix + QStringLiteral("start1") + lockSuffix);
    ASSERT_TRUE(starting.tryLock(0));
    const QString oldUnlocked = scratchFolder(temp.path(), QStringLiteral("old001"), 0);
    makeOld(oldUnlocked);
    const QString newUnlocked = scratchFolder(temp.path(), QStringLiteral("new001"), 0);
    goneExportsLock(prefix + QStringLiteral("lone01") + lockSuffix, gone);
    const QString other = QDir(temp.path()).filePath(QStringLiteral("other-program-XXXX"));
    QDir().mkpath(other);
    makeOld(other);

    RemoveStaleExportScratch(temp.path());
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_FALSE(QFileInfo::exists(dead + lockSuffix));
    EXPECT_FALSE(QFileInfo::exists(oldUnlocked));
    EXPECT_FALSE(QFileInfo::exists(newUnlocked));
    EXPECT_FALSE(QFileInfo::exists(prefix + QStringLiteral("lone01") + lockSuffix));
    EXPECT_TRUE(QFileInfo::exists(QDir(live).filePath(QStringLiteral("sheet.xlsx"))));
    EXPECT_TRUE(QFileInfo::exists(live + lockSuffix));
    EXPECT_TRUE(QFileInfo::exists(prefix + QStringLiteral("start1") + lockSuffix));
    EXPECT_TRUE(QFileInfo::exists(other));
}

// An export killed while it made its scratch lock left that lock empty, and later exports never
// removed it (an empty lock names no export to be found gone). An empty lock older than the
// moment of its making goes, with a folder beside it; one just made may be an export's that is
// writing it, and stays.
TEST(ExportScratch, AnEmptyLockAKilledExportLeftIsRemoved) {
    QTemporaryDir temp;
    const QString prefix = QDir(temp.path()).filePath(QString::fromLatin1(ExportScratchPrefix));
    const QString lockSuffix = QString::fromLatin1(ExportScratchLockSuffix);
    auto emptyLock = [&](const QString& name, bool old) {
        const QString path = prefix + name + lockSuffix;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        if (old)
            makeOld(path);
        return path;
    };
    const QString lone = emptyLock(QStringLiteral("kill01"), true);
    const QString withFolder = emptyLock(QStringLiteral("kill02"), true);
    const QString folder = scratchFolder(temp.path(), QStringLiteral("kill02"), 0);
    const QString fresh = emptyLock(QStringLiteral("make01"), false);

    RemoveStaleExportScratch(temp.path());
    EXPECT_FALSE(QFileInfo::exists(lone));
    EXPECT_FALSE(QFileInfo::exists(withFolder));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo::exists(fresh));
}

TEST_F(ExcelFile, AnExportClearsEarlierScratchAndLeavesNoneOfItsOwn) {
    QTemporaryDir temp;
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    const QString dead = scratchFolder(temp.path(), QStringLiteral("dead02"), goneProcess());
    const ExcelExportResult r = exportTo(ts.path("oven.xlsx"));
    if (oldTemp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTemp);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_TRUE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// A full temporary folder once made the export say only "The scratch folder cannot be locked.":
// it says where the workbook is built and why it cannot be (a full disk of its own stands in for
// the full folder here), and the workbook there before stays.
TEST_F(ExcelFile, AFullTemporaryFolderIsSaidWithWhereAndWhy) {
    QTemporaryDir temp;
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    const QString path = ts.path("oven.xlsx");
    ASSERT_TRUE(files::writeFileAtomically(path, "the workbook before"));
    ExcelExportResult r;
    {
        FileSizeLimit full(0);
        r = exportTo(path);
    }
    if (oldTemp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTemp);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "The workbook cannot be built in the temporary folder " +
                           QDir::toNativeSeparators(temp.path()) + ": file too large");
    EXPECT_EQ(files::readFile(path).data, QByteArray("the workbook before"));
    EXPECT_TRUE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}
