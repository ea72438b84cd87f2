#include "report/report_fixture.h"

#include "report/ui/print_commands.h"
#include "support/full_disk.h"
#include "support/named_pipe.h"
#include "support/patience.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <optional>
#include <unistd.h>
#include <vector>

using namespace report;

namespace {
void toPdf(QPrinter& printer, const QString& path) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
}

Qt::CursorShape pointer() {
    return QApplication::overrideCursor() ? QApplication::overrideCursor()->shape()
                                          : Qt::ArrowCursor;
}
} // namespace

// The text a PDF holds, as pdftotext reads it with runs of blanks as one; nothing when the tool
// is not installed.
std::optional<QString> pdfText(const QString& pdf) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(patience::kWaitMs))
        return QString();
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    text.replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" "));
    return text;
}

class PrintCommand : public ReportFixture {
  protected:
    ReportPrinter printer;
    QString pdf = ts.path(QStringLiteral("page.pdf"));
    void SetUp() override {
        ReportFixture::SetUp();
        toPdf(printer.printer(), pdf);
        QApplication::setOverrideCursor(Qt::IBeamCursor);
    }
    void TearDown() override {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
};

TEST_F(PrintCommand, SimulationViewIsRefusedWithoutTouchingThePointer) {
    s.Report.Window.View = GraphView::Simulation;
    EXPECT_EQ(PrintReport(s, printer, tavo), PrintResult::Refused);
    const auto m = ts.dialogs->messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, QStringLiteral("Printer is impossible in Simulation Window !"));
    EXPECT_EQ(m[0].title, QStringLiteral("Alarm"));
    EXPECT_EQ(m[0].icon, dlg::Icon::Critical);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintCommand, NoPrintsNothingAndLeavesThePointer) {
    ts.dialogs->answerMessage(dlg::Answer::No);
    EXPECT_EQ(PrintReport(s, printer, tavo), PrintResult::Declined);
    const auto m = ts.dialogs->messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, QStringLiteral("Printer is ready ?"));
    EXPECT_EQ(m[0].title, QStringLiteral("Print Temperature Profile"));
    EXPECT_EQ(m[0].buttons, dlg::Buttons::YesNo);
    EXPECT_EQ(m[0].icon, dlg::Icon::None);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(pointer(), Qt::IBeamCursor);
}

TEST_F(PrintCommand, YesPrintsThePageClosesWithTheTwoLineBoxAndRestoresThePointer) {
    EXPECT_EQ(PrintReport(s, printer, tavo), PrintResult::Printed);
    const auto m = ts.dialogs->messages();
    ASSERT_EQ(m.size(), 2u);
    // Printed into a file, the closing box names it.
    EXPECT_EQ(m[1].text, PrintedMessage(pdf));
    EXPECT_EQ(m[1].title, QStringLiteral("Print Temperature Profile"));
    EXPECT_EQ(m[1].buttons, dlg::Buttons::Ok);
    EXPECT_EQ(m[1].icon, dlg::Icon::None);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF-"));
    EXPECT_EQ(pointer(), Qt::IBeamCursor);
}

TEST_F(PrintCommand, AFailedPrintIsReportedAndThePointerRestored) {
    const QString bad = ts.path(QStringLiteral("no/such/folder/page.pdf"));
    toPdf(printer.printer(), bad);
    EXPECT_EQ(PrintReport(s, printer, tavo), PrintResult::Failed);
    const auto m = ts.dialogs->messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_TRUE(m[1].text.startsWith(QStringLiteral("The page is not printed !")));
    EXPECT_TRUE(m[1].text.contains(QDir::toNativeSeparators(bad))) << m[1].text.toStdString();
    EXPECT_EQ(m[1].icon, dlg::Icon::Critical);
    EXPECT_EQ(pointer(), Qt::IBeamCursor);
}

// The printer renewed after a failed print into a file keeps the file's name: once its folder
// is there, File > Print writes the page there without asking for the name again.
TEST_F(PrintCommand, AFailedPrintKeepsTheFileNameForTheNextPrint) {
    const QString folder = ts.path(QStringLiteral("later"));
    const QString out = folder + QStringLiteral("/page.pdf");
    toPdf(printer.printer(), out);
    EXPECT_EQ(PrintReport(s, printer, tavo), PrintResult::Failed);
    EXPECT_EQ(printer.printer().outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.printer().outputFileName(), out);

    ASSERT_TRUE(QDir().mkpath(folder));
    ts.dialogs->clear();
    EXPECT_EQ(PrintReport(s, printer, tavo), PrintResult::Printed);
    const auto m = ts.dialogs->messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[1].text, PrintedMessage(out));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF-"));
}

TEST(PrintedMessage, SaysWhereThePageWent) {
    EXPECT_EQ(PrintedMessage(QString()),
              QStringLiteral("All Data Was Transmitted to Printer !\r\nPrinting End ?"));
    EXPECT_EQ(PrintedMessage(QStringLiteral("/data/report.pdf")),
              QStringLiteral("The page was written to the file\r\n/data/report.pdf !\r\n"
                             "Printing End ?"));
}

// Without a printer Qt offers a PDF file with no name, and the start of the page fails. That
// failure once left the printer object active, so that it refused the file name the printer
// dialog gave it and every later print failed the same way until the program was restarted.
TEST_F(PrintCommand, AFailedPrintLeavesNothingBehind) {
    for (const bool viaPrinterSetting : {true, false}) {
        SCOPED_TRACE(viaPrinterSetting);
        ReportPrinter fresh;
        fresh.printer().setOutputFormat(QPrinter::PdfFormat);
        fresh.printer().setOutputFileName(QString());
        ts.dialogs->clear();
        EXPECT_EQ(PrintReport(s, fresh, tavo), PrintResult::Failed);
        auto m = ts.dialogs->messages();
        ASSERT_EQ(m.size(), 2u);
        EXPECT_EQ(m[1].text,
                  QStringLiteral("The page is not printed !\nNo printer could be opened.\n"
                                 "File \u203A Printer Setting can print the page to a PDF file: "
                                 "choose \"Print to File (PDF)\" and type its name."));
        EXPECT_EQ(pointer(), Qt::IBeamCursor);

        const QString out =
            ts.path(viaPrinterSetting ? QStringLiteral("chosen.pdf") : QStringLiteral("typed.pdf"));
        auto toFile = [&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(out);
            return true;
        };
        ts.dialogs->clear();
        if (viaPrinterSetting) {
            ts.dialogs->answerPrinter(toFile);
            EXPECT_EQ(PrinterSetting(s, fresh, tavo), PrintResult::Printed);
        } else {
            toFile(fresh.printer());
            EXPECT_EQ(PrintReport(s, fresh, tavo), PrintResult::Printed);
        }
        EXPECT_EQ(fresh.printer().outputFileName(), out); // the typed name stays
        m = ts.dialogs->messages();
        ASSERT_EQ(m.size(), 2u);
        EXPECT_EQ(m[1].text, PrintedMessage(out));
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.read(5).startsWith("%PDF-"));
        if (const auto text = pdfText(out)) {
            EXPECT_TRUE(text->contains(QStringLiteral("Temperature Profile")));
            EXPECT_TRUE(text->contains(QStringLiteral("Time Analysis")));
        }
    }
}

// File > Print into a file that holds an earlier report asks first, as the printer dialog does.
TEST_F(PrintCommand, PrintIntoAnExistingFileAsksBeforeReplacingIt) {
    ts.writeFile(QStringLiteral("page.pdf"), QByteArray("earlier report"));
    ts.dialogs->answerMessage(dlg::Answer::Yes);
    ts.dialogs->answerMessage(dlg::Answer::No);
    EXPECT_EQ(PrintReport(s, printer, tavo), PrintResult::Declined);
    auto m = ts.dialogs->messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[1].text, QStringLiteral("page.pdf already exists.\nReplace it ?"));
    EXPECT_EQ(m[1].buttons, dlg::Buttons::YesNo);
    EXPECT_EQ(m[1].title, QStringLiteral("Print Temperature Profile"));
    EXPECT_EQ(ts.readFile(QStringLiteral("page.pdf")), QByteArray("earlier report"));
    EXPECT_EQ(pointer(), Qt::IBeamCursor);

    ts.dialogs->clear();
    ts.dialogs->answerMessage(dlg::Answer::Yes);
    ts.dialogs->answerMessage(dlg::Answer::Yes);
    EXPECT_EQ(PrintReport(s, printer, tavo), PrintResult::Printed);
    m = ts.dialogs->messages();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[2].text, PrintedMessage(pdf));
    EXPECT_TRUE(ts.readFile(QStringLiteral("page.pdf")).startsWith("%PDF-"));

    // The printer dialog asks itself when it is given an existing file: no second question.
    ts.dialogs->clear();
    ts.dialogs->answerPrinter(true);
    EXPECT_EQ(PrinterSetting(s, printer, tavo), PrintResult::Printed);
    EXPECT_EQ(ts.dialogs->messages().size(), 2u);
}

namespace {
// What a kill at each step of a print's save would leave of its PDF file: the file as it is
// whenever the save calls the system, and once the folder is flushed after the rename.
struct PrintSnapshots {
    QString target;
    std::vector<QByteArray> beforeRename;
    QByteArray afterRename;
} snapshots;

QByteArray fileNow(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no file)");
}
ssize_t watchedWrite(int fd, const void* data, size_t size) {
    snapshots.beforeRename.push_back(fileNow(snapshots.target));
    return ::write(fd, data, size < 1000 ? size : 1000); // in many steps
}
int watchedSync(int fd) {
    snapshots.beforeRename.push_back(fileNow(snapshots.target));
    return ::fdatasync(fd);
}
int watchedClose(int fd) {
    snapshots.beforeRename.push_back(fileNow(snapshots.target));
    return ::close(fd);
}
int watchedFolderSync(int fd) {
    snapshots.afterRename = fileNow(snapshots.target);
    return ::fsync(fd);
}
} // namespace

// Print to File over an earlier report once wrote the new page into that very file: a full disk
// left it unreadable (and the program said the page was written), a kill while printing left it
// damaged or empty. The page goes to a temporary file beside it, which replaces it only once it
// is whole on the disk; until then the earlier report stays as it was at every step.
TEST_F(PrintCommand, AnEarlierReportStaysWholeUntilTheNewOneIsWholeOnTheDisk) {
    const QByteArray earlier = "%PDF-1.4 earlier report";
    ts.writeFile(QStringLiteral("page.pdf"), earlier);
    snapshots = {pdf, {}, {}};
    printer.setSaveCalls({watchedWrite, watchedSync, watchedClose, watchedFolderSync});
    ts.dialogs->answerMessage(dlg::Answer::Yes); // Printer is ready ?
    ts.dialogs->answerMessage(dlg::Answer::Yes); // Replace it ?
    ASSERT_EQ(PrintReport(s, printer, tavo), PrintResult::Printed);
    ASSERT_GT(snapshots.beforeRename.size(), 3u);
    for (size_t i = 0; i < snapshots.beforeRename.size(); ++i)
        EXPECT_EQ(snapshots.beforeRename[i], earlier) << "step " << i;
    const QByteArray printed = ts.readFile(QStringLiteral("page.pdf"));
    EXPECT_EQ(snapshots.afterRename, printed);
    EXPECT_TRUE(printed.startsWith("%PDF-"));
    EXPECT_TRUE(printed.trimmed().endsWith("%%EOF"));
    EXPECT_EQ(
        QDir(ts.dir.path()).entryList({QStringLiteral("*page.pdf*")}, QDir::Files | QDir::Hidden),
        QStringList{QStringLiteral("page.pdf")});
}

// A print into a file that does not fit (a full disk at the first write, at a later one, at the
// flush or at the close; a file-size limit in the kernel) says it is not printed and why, and
// leaves the earlier report as it was and nothing beside it.
TEST_F(PrintCommand, APrintThatDoesNotFitSaysWhyAndKeepsTheEarlierReport) {
    const QByteArray earlier = "%PDF-1.4 earlier report";
    const struct {
        const char* name;
        std::optional<FullAt> at;
        const char* reason;
    } cases[] = {{"first write", FullAt::FirstWrite, "no space left on device"},
                 {"later write", FullAt::LaterWrite, "no space left on device"},
                 {"flush", FullAt::Sync, "no space left on device"},
                 {"close", FullAt::Close, "no space left on device"},
                 {"file-size limit", std::nullopt, "file too large"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ts.writeFile(QStringLiteral("page.pdf"), earlier);
        ts.dialogs->clear();
        ts.dialogs->answerMessage(dlg::Answer::Yes);
        ts.dialogs->answerMessage(dlg::Answer::Yes);
        PrintResult result{};
        if (c.at) {
            printer.setSaveCalls(FullDiskCalls(*c.at, 2000));
            result = PrintReport(s, printer, tavo);
        } else {
            printer.setSaveCalls(files::systemSaveCalls());
            FileSizeLimit full(2000);
            result = PrintReport(s, printer, tavo);
        }
        EXPECT_EQ(result, PrintResult::Failed);
        const auto m = ts.dialogs->messages();
        ASSERT_EQ(m.size(), 3u);
        EXPECT_EQ(m[2].text, QStringLiteral("The page is not printed !\nThe file %1 could not be "
                                            "written: %2.\nFile \u203A Printer Setting can "
                                            "choose another file.")
                                 .arg(QDir::toNativeSeparators(pdf), QLatin1String(c.reason)));
        EXPECT_EQ(m[2].icon, dlg::Icon::Critical);
        EXPECT_EQ(ts.readFile(QStringLiteral("page.pdf")), earlier);
        EXPECT_EQ(QDir(ts.dir.path())
                      .entryList({QStringLiteral("*page.pdf*")}, QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("page.pdf")});
        EXPECT_EQ(pointer(), Qt::IBeamCursor);
    }
    // The same printer prints once there is room.
    printer.setSaveCalls(files::systemSaveCalls());
    ts.dialogs->clear();
    ts.dialogs->answerMessage(dlg::Answer::Yes);
    ts.dialogs->answerMessage(dlg::Answer::Yes);
    EXPECT_EQ(PrintReport(s, printer, tavo), PrintResult::Printed);
    EXPECT_TRUE(ts.readFile(QStringLiteral("page.pdf")).startsWith("%PDF-"));
}

// A named pipe chosen as the PDF file once held the program in its open for ever. What is no
// plain file is named and refused before anything is drawn or written, without asking whether
// to replace it, and stays as it was.
TEST_F(PrintCommand, APathThatIsNoFileIsRefusedBeforeAnythingIsWritten) {
    const QString pipePath = ts.path(QStringLiteral("pipe.pdf"));
    NamedPipe pipe(pipePath);
    ASSERT_TRUE(pipe.made());
    const QString folder = ts.path(QStringLiteral("folder.pdf"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString linkToPipe = ts.path(QStringLiteral("link.pdf"));
    ASSERT_TRUE(QFile::link(pipePath, linkToPipe));
    const struct {
        QString path;
        const char* kind;
    } cases[] = {{pipePath, "a named pipe"},
                 {folder, "a folder"},
                 {QStringLiteral("/dev/null"), "a device"},
                 {linkToPipe, "a named pipe"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        toPdf(printer.printer(), c.path);
        ts.dialogs->clear();
        EXPECT_EQ(PrintReport(s, printer, tavo), PrintResult::Failed);
        const auto m = ts.dialogs->messages();
        ASSERT_EQ(m.size(), 2u);
        EXPECT_EQ(m[1].text, QStringLiteral("The page is not printed !\n%1 is %2, not a file !\n"
                                            "File \u203A Printer Setting can choose another "
                                            "file.")
                                 .arg(QDir::toNativeSeparators(c.path), QLatin1String(c.kind)));
        EXPECT_EQ(pointer(), Qt::IBeamCursor);
    }
    EXPECT_FALSE(pipe.readerWaited());
    EXPECT_EQ(files::kindOfNonFile(pipePath), "a named pipe");
    EXPECT_TRUE(QFileInfo(linkToPipe).isSymLink());
    EXPECT_TRUE(QDir(folder).isEmpty());
}

TEST_F(PrintCommand, PrinterSettingPrintsOnlyAfterOk) {
    EXPECT_EQ(PrinterSetting(s, printer, tavo), PrintResult::Declined); // cancelled dialog
    EXPECT_TRUE(ts.dialogs->messages().empty());
    EXPECT_FALSE(QFile::exists(pdf));

    ts.dialogs->answerPrinter(true);
    s.Report.Window.View = GraphView::Simulation;
    EXPECT_EQ(PrinterSetting(s, printer, tavo), PrintResult::Refused);
    s.Report.Window.View = GraphView::TimeAnalysis;
    ts.dialogs->answerPrinter(true);
    EXPECT_EQ(PrinterSetting(s, printer, tavo), PrintResult::Printed);
    EXPECT_TRUE(QFile::exists(pdf));
}

// Print to File prints on the paper, in the orientation and within the margins chosen in Printer
// Setting, as a printer would: the PDF's page is that paper's, and the page is laid out on what
// the margins leave of it.
TEST_F(PrintCommand, PrintToFileTakesThePaperOrientationAndMarginsChosen) {
    struct Case {
        QPageSize::PageSizeId paper;
        QPageLayout::Orientation orientation;
        double marginMm;
        int widthPt, heightPt;
    };
    const Case cases[] = {{QPageSize::Letter, QPageLayout::Landscape, 20, 792, 612},
                          {QPageSize::A4, QPageLayout::Portrait, 5, 595, 842},
                          {QPageSize::A5, QPageLayout::Landscape, 10, 595, 420}};
    for (const Case& c : cases) {
        QPrinter& p = printer.printer();
        p.setPageSize(QPageSize(c.paper));
        p.setPageOrientation(c.orientation);
        p.setPageMargins(QMarginsF(c.marginMm, c.marginMm, c.marginMm, c.marginMm),
                         QPageLayout::Millimeter);
        QFile::remove(pdf);
        ASSERT_EQ(PrintReport(s, printer, tavo), PrintResult::Printed) << c.widthPt;
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString bytes = QString::fromLatin1(file.readAll());
        const QRegularExpressionMatch box =
            QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"))
                .match(bytes);
        ASSERT_TRUE(box.hasMatch()) << c.widthPt;
        EXPECT_NEAR(box.captured(1).toDouble(), c.widthPt, 1) << c.widthPt;
        EXPECT_NEAR(box.captured(2).toDouble(), c.heightPt, 1) << c.widthPt;
        // The page is laid out on the printable part the margins leave.
        const double printableTwips = (c.widthPt / 72.0 * 25.4 - 2 * c.marginMm) / 25.4 * 1440;
        EXPECT_NEAR(s.Report.PrintGraphWidth, printableTwips * 19 / 20, 300) << c.widthPt;
    }
}

// The real page of a loaded profile, in every view, as a PDF a text extractor reads back.
TEST_F(PrintCommand, PdfOfEveryViewCarriesThePageTexts) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    auto& a = s.Analysis.Texts;
    a.TempA[3] = QStringLiteral("220");
    a.TavoMaxPwi = QStringLiteral("64");
    a.TavoPwiOkNg = QStringLiteral("OK");
    s.Graph.Readouts.MaxTemp[0] = QStringLiteral("226.0");
    tavo.FileName[1] = QStringLiteral("ref_tavo.qpx");
    s.Graph.CursorX[1] = 100;
    s.Graph.CursorTime[1] = 120;
    struct Case {
        GraphView view;
        const char* heading;
        const char* text;
    };
    const Case cases[] = {{GraphView::TimeAnalysis, "Time Analysis", "226.0"},
                          {GraphView::TempZone, "Temperature Zone Analysis", "220~ 'C"},
                          {GraphView::TavoPwi, "Tavo PWI", "Max PWI : 64 % OK"},
                          {GraphView::FullTavo, "Full Tavo", "ref_tavo.qpx"}};
    for (const Case& c : cases) {
        s.Report.Window.View = c.view;
        QFile::remove(pdf);
        ASSERT_EQ(PrintReport(s, printer, tavo), PrintResult::Printed) << c.heading;
        QProcess p;
        p.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(patience::kWaitMs));
        // The extractor spaces the fixed-pitch columns by its own measure: runs of blanks count
        // as one.
        QString text = QString::fromUtf8(p.readAllStandardOutput());
        text.replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" "));
        // REPORT_PDF_OUT names a folder that keeps the pages for a look.
        const QString keep = qEnvironmentVariable("REPORT_PDF_OUT");
        if (!keep.isEmpty())
            QFile::copy(pdf, QDir(keep).filePath(QString::fromLatin1(c.heading) + ".pdf"));
        for (const char* expected :
             {"Temperature Profile", "Checked at 2026-12-01 10:20", "File Name(Graph): run.qpx",
              "Zone Setting Temperature", "Machine No : Oven 3", "VORDANEX", "QLN-K42HXZ",
              "Printed at 2026-12-14 09:05:07", c.heading, c.text, "Z1", "t1", "sec"})
            EXPECT_TRUE(text.contains(QString::fromLatin1(expected)))
                << c.heading << ": " << expected << "\n"
                << text.toStdString();
    }
}

// ---------------------------------------------------------------------------------------------
// Save Graph

class SaveGraphCommand : public ReportFixture {
  protected:
    QImage picture{QSize(120, 80), QImage::Format_RGB32};
    void SetUp() override {
        ReportFixture::SetUp();
        picture.fill(QColor(10, 200, 30));
    }
};

TEST_F(SaveGraphCommand, StartsEmptyInTheDataFolderOrTheProgramFolder) {
    EXPECT_EQ(SaveGraph(s, picture), SaveGraphResult::Cancelled);
    ASSERT_EQ(ts.dialogs->asked().size(), 1u);
    const dlg::FileRequest r = ts.dialogs->asked()[0].file;
    EXPECT_TRUE(r.fileName.isEmpty());
    EXPECT_EQ(r.filter, QStringLiteral("Data File(*.bmp)|*.bmp|All Files(*.*)|*.*"));
    EXPECT_EQ(r.folder, s.ProgramDir);
    s.Options.DataDir = QStringLiteral("/data/runs") + QString(90, u' ');
    EXPECT_EQ(SaveGraph(s, picture), SaveGraphResult::Cancelled);
    EXPECT_EQ(ts.dialogs->asked().back().file.folder, QStringLiteral("/data/runs"));
    s.Options.DataDir = QStringLiteral("runs");
    EXPECT_EQ(SaveGraph(s, picture), SaveGraphResult::Cancelled);
    EXPECT_EQ(ts.dialogs->asked().back().file.folder, s.ProgramDir);
}

TEST_F(SaveGraphCommand, ANameWithoutExtensionGetsBmp) {
    ts.dialogs->answerFile(ts.path(QStringLiteral("graph")));
    QString saved;
    EXPECT_EQ(SaveGraph(s, picture, nullptr, &saved), SaveGraphResult::Saved);
    EXPECT_EQ(saved, ts.path(QStringLiteral("graph.bmp")));
    QImage back;
    ASSERT_TRUE(back.load(saved, "BMP"));
    EXPECT_EQ(back.size(), picture.size());
    EXPECT_EQ(back.pixelColor(5, 5), QColor(10, 200, 30));
    EXPECT_TRUE(ts.dialogs->messages().empty());
}

TEST_F(SaveGraphCommand, AnExistingFileIsReplacedOnlyAfterYes) {
    const QString data = ts.path(QStringLiteral("run.qpx"));
    ts.writeFile(QStringLiteral("run.qpx"), QByteArray("measured data"));
    ts.dialogs->answerFile(data);
    ts.dialogs->answerMessage(dlg::Answer::No);
    EXPECT_EQ(SaveGraph(s, picture), SaveGraphResult::Kept);
    EXPECT_EQ(ts.readFile(QStringLiteral("run.qpx")), QByteArray("measured data"));
    const auto m = ts.dialogs->messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].buttons, dlg::Buttons::YesNo);
    EXPECT_TRUE(m[0].text.startsWith(QStringLiteral("run.qpx already exists.")));

    ts.dialogs->answerFile(data);
    ts.dialogs->answerMessage(dlg::Answer::Yes);
    EXPECT_EQ(SaveGraph(s, picture), SaveGraphResult::Saved);
    EXPECT_TRUE(ts.readFile(QStringLiteral("run.qpx")).startsWith("BM"));
}

TEST_F(SaveGraphCommand, AFailedWriteIsReported) {
    ts.dialogs->answerFile(ts.path(QStringLiteral("missing/graph.bmp")));
    EXPECT_EQ(SaveGraph(s, picture), SaveGraphResult::Failed);
    const auto m = ts.dialogs->messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_TRUE(m[0].text.startsWith(QStringLiteral("Graph is not saved !")));
    EXPECT_EQ(m[0].icon, dlg::Icon::Critical);
    EXPECT_EQ(m[0].title, QStringLiteral("Save Graph"));
}
