#include "report/ui/print_commands.h"

#include "model/app_state.h"
#include "model/data_folder.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "report/ui/painter_page.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPdfWriter>
#include <QPrinter>
#include <exception>

namespace report {

namespace {

const QString PrintTitle = QStringLiteral("Print Temperature Profile");
const QString SaveGraphTitle = QStringLiteral("Save Graph");

// The hourglass for the length of a print run; whatever pointer was shown comes back at the end,
// on every path.
class WaitPointer {
  public:
    WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QApplication::restoreOverrideCursor(); }
    void arrow() { QApplication::changeOverrideCursor(Qt::ArrowCursor); }
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;
};

// The PDF file the printer writes, or empty when it prints on a printer.
QString outputFile(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
}

// The report page and the shown sets' curves, drawn on a page that has begun; the reason when the
// drawing fails.
std::optional<QString> drawReport(PainterPage& page, AppState& s, const TavoPanelTexts& tavo) {
    try {
        PrintRuroderUeport(page, s, tavo);
        PrintProfileCurves(page, s);
    } catch (const std::exception& e) {
        page.abortDoc();
        return QString::fromLocal8Bit(e.what());
    }
    return std::nullopt;
}

QString fileNotWritten(const QString& file, const QString& reason) {
    return QStringLiteral("The file %1 could not be written: %2.\n"
                          "File \u203A Printer Setting can choose another file.")
        .arg(QDir::toNativeSeparators(file), reason);
}

// A PDF file is a user's file like a data file: the page is made whole in memory, on the
// printer's paper, and then saved as every file is, so that an earlier report of the name stays
// as it was until the new one is complete on the disk, whatever happens meanwhile (a full disk,
// a kill). A named pipe there would hold the print in its open for ever: what is no plain file is
// refused before anything is drawn.
std::optional<QString> printToFile(AppState& s, const QPrinter& printer, const TavoPanelTexts& tavo,
                                   const QString& file, const files::SaveCalls& saveCalls) {
    if (const QString kind = files::kindOfNonFile(file); !kind.isEmpty())
        return files::notAFileText(file, kind) +
               QStringLiteral(" !\nFile \u203A Printer Setting can choose another file.");
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageLayout(printer.pageLayout());
        writer.setResolution(printer.resolution());
        writer.setCreator(printer.creator());
        writer.setTitle(printer.docName());
        PainterPage page(writer);
        if (!page.begin())
            return fileNotWritten(file, QStringLiteral("the page could not be made"));
        if (auto failure = drawReport(page, s, tavo))
            return failure;
        if (!page.endDoc())
            return fileNotWritten(file, QStringLiteral("the page could not be made"));
    }
    if (pdf.isEmpty())
        return fileNotWritten(file, QStringLiteral("the page came out empty"));
    QString error;
    if (!files::writeFileAtomically(file, pdf, &error, saveCalls))
        return fileNotWritten(file, error);
    return std::nullopt;
}

// Prints the page on the printer or into its PDF file; the reason of a failure, with the way
// forward, when it fails.
std::optional<QString> printPage(AppState& s, ReportPrinter& reportPrinter,
                                 const TavoPanelTexts& tavo) {
    QPrinter& printer = reportPrinter.printer();
    printer.setColorMode(QPrinter::Color);
    const QString file = outputFile(printer);
    if (!file.isEmpty())
        return printToFile(s, printer, tavo, file, reportPrinter.saveCalls());
    PainterPage page(printer);
    if (!page.begin()) {
        // Without an installed printer Qt offers a PDF file with no name: nothing to open.
        return QStringLiteral("No printer could be opened.\n"
                              "File \u203A Printer Setting can print the page to a PDF file: "
                              "choose \"Print to File (PDF)\" and type its name.");
    }
    if (auto failure = drawReport(page, s, tavo))
        return failure;
    if (!page.endDoc())
        return QStringLiteral("The printer did not take the page.");
    return std::nullopt;
}

PrintResult printReport(AppState& s, ReportPrinter& printer, const TavoPanelTexts& tavo,
                        QWidget* parent, bool replaceAsked) {
    DialogService& d = *s.Dialogs;
    if (s.Report.Window.View == GraphView::Simulation) {
        d.msgBox(QStringLiteral("Printer is impossible in Simulation Window !"), dlg::Buttons::Ok,
                 dlg::Icon::Critical, QStringLiteral("Alarm"), parent);
        return PrintResult::Refused;
    }
    if (d.msgBox(QStringLiteral("Printer is ready ?"), dlg::Buttons::YesNo, dlg::Icon::None,
                 PrintTitle, parent) != dlg::Answer::Yes)
        return PrintResult::Declined;
    // An earlier report of the same name is replaced only when the user says so; what is no
    // file is refused by the print without a question.
    const QString file = outputFile(printer.printer());
    if (!replaceAsked && !file.isEmpty() && files::kindOfNonFile(file).isEmpty() &&
        !d.mayReplace(file, PrintTitle, parent))
        return PrintResult::Declined;

    WaitPointer pointer;
    if (const auto failure = printPage(s, printer, tavo)) {
        printer.renew();
        pointer.arrow();
        d.msgBox(QStringLiteral("The page is not printed !") + u'\n' + *failure, dlg::Buttons::Ok,
                 dlg::Icon::Critical, PrintTitle, parent);
        return PrintResult::Failed;
    }
    pointer.arrow();
    d.msgBox(PrintedMessage(file), dlg::Buttons::Ok, dlg::Icon::None, PrintTitle, parent);
    return PrintResult::Printed;
}

} // namespace

ReportPrinter::ReportPrinter()
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      saveCalls_(files::systemSaveCalls()) {}

ReportPrinter::~ReportPrinter() = default;

void ReportPrinter::renew() {
    const QPrinter& old = *printer_;
    auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (old.outputFormat() == QPrinter::NativeFormat && !old.printerName().isEmpty())
        fresh->setPrinterName(old.printerName());
    fresh->setOutputFormat(old.outputFormat());
    fresh->setOutputFileName(old.outputFileName());
    fresh->setPageLayout(old.pageLayout());
    fresh->setColorMode(old.colorMode());
    fresh->setCopyCount(old.copyCount());
    fresh->setDuplex(old.duplex());
    printer_ = std::move(fresh);
}

QString PrintedMessage(const QString& outputFile) {
    if (outputFile.isEmpty())
        return QStringLiteral("All Data Was Transmitted to Printer !\r\nPrinting End ?");
    return QStringLiteral("The page was written to the file\r\n%1 !\r\nPrinting End ?")
        .arg(QDir::toNativeSeparators(outputFile));
}

PrintResult PrintReport(AppState& s, ReportPrinter& printer, const TavoPanelTexts& tavo,
                        QWidget* parent) {
    return printReport(s, printer, tavo, parent, false);
}

PrintResult PrinterSetting(AppState& s, ReportPrinter& printer, const TavoPanelTexts& tavo,
                           QWidget* parent) {
    if (!s.Dialogs->printerSetup(printer.printer(), parent))
        return PrintResult::Declined;
    return printReport(s, printer, tavo, parent, true);
}

SaveGraphResult SaveGraph(const AppState& s, const QImage& picture, QWidget* parent,
                          QString* savedPath) {
    DialogService& d = *s.Dialogs;
    dlg::FileRequest req;
    req.folder = datafolder::NamedFilesFolder(s.Options.DataDir.text(), s.ProgramDir);
    req.filter = QStringLiteral("Data File(*.bmp)|*.bmp|All Files(*.*)|*.*");
    const auto chosen = d.saveFile(req, parent);
    if (!chosen || chosen->trimmed().isEmpty())
        return SaveGraphResult::Cancelled;

    QString path = *chosen;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".bmp");
    if (savedPath)
        *savedPath = path;
    if (!d.mayReplace(path, SaveGraphTitle, parent))
        return SaveGraphResult::Kept;

    // The picture is made whole in memory and then saved as any other file: replaced completely
    // or not at all.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QString error;
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "BMP"))
        error = QStringLiteral("the picture could not be made");
    else if (!files::writeFileAtomically(path, bytes, &error))
        error = files::writeFailureText(path, error);
    if (!error.isEmpty()) {
        d.msgBox(QStringLiteral("Graph is not saved !") + u'\n' + error, dlg::Buttons::Ok,
                 dlg::Icon::Critical, SaveGraphTitle, parent);
        return SaveGraphResult::Failed;
    }
    return SaveGraphResult::Saved;
}

} // namespace report
