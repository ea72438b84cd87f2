/*
 * Carries out the graph window's print and save-picture commands, putting every question and
 * message through the state's dialog service. PrintReport first refuses in the Simulation view and
 * then asks for confirmation. After that it draws the report section and the curves on a
 * PainterPage over the printer, while a WaitPointer holds the hourglass. PrinterSetting shows the
 * printer dialog before running the same path. SaveGraph picks a path and confirms replacing a
 * file, then encodes the BMP in memory and writes it in a single step.
 */
#include "report/print_commands.h"

#include "model/app_state.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "report/painter_page.h"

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
    // Override cursors stack, and the destructor pops this one, so an early return or a thrown
    // exception also restores the earlier pointer.
    WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QApplication::restoreOverrideCursor(); }
    // Turns the override cursor into an arrow for the message boxes that follow; the override
    // itself is only removed by the destructor.
    void arrow() { QApplication::changeOverrideCursor(Qt::ArrowCursor); }
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;
};

// Prints the page on the printer; the reason of a failure when it fails.
std::optional<QString> printPage(AppState& s, QPrinter& printer, const TavoPanelTexts& tavo) {
    printer.setColorMode(QPrinter::Color);
    PainterPage page(printer);
    if (!page.begin())
        return QStringLiteral("The printer could not be opened.");
    // Any exception from drawing abandons the document, so no partial page is left, and its
    // message becomes the reason that is shown.
    try {
        PrintRuroderUeport(page, s, tavo);
        PrintProfileCurves(page, s);
    } catch (const std::exception& e) {
        page.abortDoc();
        return QString::fromLocal8Bit(e.what());
    }
    if (!page.endDoc())
        return QStringLiteral("The printer did not take the page.");
    return std::nullopt;
}

} // namespace

PrintResult PrintReport(AppState& s, QPrinter& printer, const TavoPanelTexts& tavo,
                        QWidget* parent) {
    DialogService& d = *s.Dialogs;
    // Checked before any question, so the Simulation view never reaches the printer prompt.
    if (s.Report.Window.View == GraphView::Simulation) {
        d.msgBox(QStringLiteral("Printer is impossible in Simulation Window !"), dlg::Buttons::Ok,
                 dlg::Icon::Critical, QStringLiteral("Alarm"), parent);
        return PrintResult::Refused;
    }
    if (d.msgBox(QStringLiteral("Printer is ready ?"), dlg::Buttons::YesNo, dlg::Icon::None,
                 PrintTitle, parent) != dlg::Answer::Yes)
        return PrintResult::Declined;

    // Made only after the Yes answer, so the question itself is shown with the normal pointer.
    WaitPointer pointer;
    if (const auto failure = printPage(s, printer, tavo)) {
        pointer.arrow();
        d.msgBox(QStringLiteral("The page is not printed !") + u'\n' + *failure, dlg::Buttons::Ok,
                 dlg::Icon::Critical, PrintTitle, parent);
        return PrintResult::Failed;
    }
    pointer.arrow();
    d.msgBox(QStringLiteral("All Data Was Transmitted to Printer !\r\nPrinting End ?"),
             dlg::Buttons::Ok, dlg::Icon::None, PrintTitle, parent);
    return PrintResult::Printed;
}

PrintResult PrinterSetting(AppState& s, QPrinter& printer, const TavoPanelTexts& tavo,
                           QWidget* parent) {
    // An accepted setup still goes through PrintReport's Simulation check and its "ready"
    // question.
    if (!s.Dialogs->printerSetup(printer, parent))
        return PrintResult::Declined;
    return PrintReport(s, printer, tavo, parent);
}

QString SaveGraphStartFolder(const QString& dataDir, const QString& programDir) {
    // A blank or relative data folder falls back to the program folder.
    const QString folder = dataDir.trimmed();
    if (!folder.isEmpty() && QDir::isAbsolutePath(folder))
        return folder;
    return programDir;
}

SaveGraphResult SaveGraph(const AppState& s, const QImage& picture, QWidget* parent,
                          QString* savedPath) {
    DialogService& d = *s.Dialogs;
    dlg::FileRequest req;
    req.folder = SaveGraphStartFolder(s.Options.DataDir.text(), s.ProgramDir);
    req.filter = QStringLiteral("Data File(*.bmp)|*.bmp|All Files(*.*)|*.*");
    const auto chosen = d.saveFile(req, parent);
    if (!chosen || chosen->trimmed().isEmpty())
        return SaveGraphResult::Cancelled;

    QString path = *chosen;
    // Only a name with no extension gets ".bmp"; "graph.txt" is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".bmp");
    // Set before the replace question, so Kept and Failed results also report the path.
    if (savedPath)
        *savedPath = path;
    if (QFileInfo::exists(path) &&
        d.msgBox(QFileInfo(path).fileName() + QStringLiteral(" already exists.\nReplace it ?"),
                 dlg::Buttons::YesNo, dlg::Icon::Exclamation, SaveGraphTitle,
                 parent) != dlg::Answer::Yes)
        return SaveGraphResult::Kept;

    // The picture is made whole in memory and then saved as any other file: replaced completely
    // or not at all.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QString error;
    buffer.open(QIODevice::WriteOnly);
    // An encoding failure is reported as its own reason; a failure to write is reported through
    // the text of writeFailureText.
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
