#pragma once
// The graph window's Print, Printer Setting and Save Graph commands, over the dialog service.

#include "report/report_sections.h"

#include <QString>

class QImage;
class QPrinter;
class QWidget;
class DialogService;
struct AppState;

namespace report {

enum class PrintResult { Refused, Declined, Printed, Failed };

// Refuses in the Simulation view, asks "Printer is ready ?", prints the page and the shown
// sets' curves on the printer and ends the document, with the hourglass meanwhile. A failure is
// reported, the document abandoned and the pointer put back.
PrintResult PrintReport(AppState& s, QPrinter& printer, const TavoPanelTexts& tavo,
                        QWidget* parent = nullptr);

// The printer dialog, then the Print command; a cancelled dialog prints nothing.
PrintResult PrinterSetting(AppState& s, QPrinter& printer, const TavoPanelTexts& tavo,
                           QWidget* parent = nullptr);

enum class SaveGraphResult { Cancelled, Saved, Kept, Failed };

// Asks for a bitmap name (empty to start with, ".bmp" added to a name without extension),
// asks before replacing a file, writes the picture as a BMP in one step and reports a failure.
// The chosen path is returned through savedPath.
SaveGraphResult SaveGraph(const AppState& s, const QImage& picture, QWidget* parent = nullptr,
                          QString* savedPath = nullptr);

// The folder Save Graph starts in: the last data folder when it holds an absolute path, else
// the program's folder.
QString SaveGraphStartFolder(const QString& dataDir, const QString& programDir);

} // namespace report
