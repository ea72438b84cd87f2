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

// Prints the page on the printer; the reason of a failure, with the way forward, when it fails.
std::optional<QString> printPage(AppState& s, QPrinter& printer, const TavoPanelTexts& tavo) {
    printer.setColorMode(QPrinter::Color);
    PainterPage page(printer);
    const QString file = outputFile(printer);
    if (!page.begin()) {
        if (!file.isEmpty())
            return QStringLiteral("The file %1 could not be written.\n"
                                  "File \u203A Printer Setting can choose another file.")
                .arg(QDir::toNativeSeparators(file));
        // Without an installed printer Qt offers a PDF file with no name: nothing to open.
        return QStringLiteral("No printer could be opened.\n"
                              "File \u203A Printer Setting can print the page to a PDF file: "
                              "choose \"Print to File (PDF)\" and type its name.");
    }
    try {
        PrintRuroderUeport(page, s, tavo);
        PrintProfileCurves(page, s);
    } catch (const std::exception& e) {
        page.abortDoc();
        return QString::fromLocal8Bit(e.what());
    }
    if (!page.endDoc())
        return file.isEmpty() ? QStringLiteral("The printer did not take the page.")
                              : QStringLiteral("The file %1 could not be written.")
                                    .arg(QDir::toNativeSeparators(file));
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
    // An earlier report of the same name is replaced only when the user says so.
    const QString file = outputFile(printer.printer());
    if (!replaceAsked && !file.isEmpty() && !d.mayReplace(file, PrintTitle, parent))
        return PrintResult::Declined;

    WaitPointer pointer;
    if (const auto failure = printPage(s, printer.printer(), tavo)) {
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

ReportPrinter::ReportPrinter() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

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
