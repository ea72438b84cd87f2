#pragma once
// The graph window's Print, Printer Setting and Save Graph commands, over the dialog service.

#include "platform/files.h"
#include "report/report_sections.h"

#include <QString>
#include <memory>

class QImage;
class QPrinter;
class QWidget;
class DialogService;
struct AppState;

namespace report {

// The graph window's printer: the one the printer dialog sets up and Print prints on. A print
// whose start failed leaves Qt's printer object active for good (it refuses every later file
// name, printer or colour mode), so after a failure the command starts a fresh one that keeps
// what the user chose.
class ReportPrinter {
  public:
    ReportPrinter();
    ~ReportPrinter();
    QPrinter& printer() { return *printer_; }
    // A fresh printer object with the old one's printer, output file, page and colour settings.
    void renew();
    // How a page printed into a PDF file is saved; tests hand in calls that fail or stop midway.
    const files::SaveCalls& saveCalls() const { return saveCalls_; }
    void setSaveCalls(const files::SaveCalls& calls) { saveCalls_ = calls; }

  private:
    std::unique_ptr<QPrinter> printer_;
    files::SaveCalls saveCalls_;
};

enum class PrintResult { Refused, Declined, Printed, Failed };

// Refuses in the Simulation view, asks "Printer is ready ?", asks before a PDF file of the same
// name is replaced, prints the page and the shown sets' curves on the printer and ends the
// document, with the hourglass meanwhile. A PDF file is written as every file is saved: whole
// or not at all, an earlier file of the name kept until then; a path there that is no plain file
// is refused. A failure is reported with its reason and the way forward, the document abandoned,
// the printer renewed and the pointer put back.
PrintResult PrintReport(AppState& s, ReportPrinter& printer, const TavoPanelTexts& tavo,
                        QWidget* parent = nullptr);

// The printer dialog, then the Print command; a cancelled dialog prints nothing. The dialog
// itself asks before a file is replaced, so the command does not ask again.
PrintResult PrinterSetting(AppState& s, ReportPrinter& printer, const TavoPanelTexts& tavo,
                           QWidget* parent = nullptr);

// The closing message of a print: where the page went. An empty file name means a printer.
QString PrintedMessage(const QString& outputFile);

enum class SaveGraphResult { Cancelled, Saved, Kept, Failed };

// Asks for a bitmap name (empty to start with, ".bmp" added to a name without extension),
// asks before replacing a file, writes the picture as a BMP in one step and reports a failure.
// The chosen path is returned through savedPath.
SaveGraphResult SaveGraph(const AppState& s, const QImage& picture, QWidget* parent = nullptr,
                          QString* savedPath = nullptr);

} // namespace report
