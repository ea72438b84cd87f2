#pragma once
// The printed report page: title and header block, zone-setting table, the analysis section of
// the chosen view, legend, graph box with scales, oven-zone marks, cursor and limit lines, the
// active set's curves, footer; and the curves of every shown profile set. Everything is written
// on a PrintPage from the state as the graph window shows it.

#include "platform/palette.h"
#include "report/print_page.h"

#include <QDateTime>
#include <QString>
#include <array>

struct AppState;
struct OptionsRecord;

namespace report {

// The Tavo panel's captions that the page copies (file names of the workflow, the judgement).
struct TavoPanelTexts {
    std::array<QString, 6> FileName; // lblTavoFileName: Ref PCB, Ref Tavo, Cur Tavo, predicted
                                     // Cur PCB, loaded Cur PCB, project
    std::array<QString, 10> OkNg;    // lblTavoOKNG
    std::array<Rgb, 10> OkNgColor{};
    QString TotalOkNg; // lblTavoTotalOKNG
    Rgb TotalOkNgColor;
    // "Ref", "Cur", "High-Low" of the Tavo row and of the PCB row.
    bool RefGraph = false, TargetGraph = false, TolGraph = false;
    bool RefPcb = false, TargetPcb = false, TolPcb = false;
};

// What the state holds of the Tavo panel's captions.
TavoPanelTexts TavoPanelTextsOf(const AppState& s);

// The page frame kept from the header down to the end of the analysis section.
struct PageFrame {
    double top = 0;
    double left = 0;
    double right = 0;
};

// The whole page but the shown sets' curves; the document stays open.
void PrintRuroderUeport(PrintPage& p, AppState& s, const TavoPanelTexts& tavo);
// The curves of every shown profile set into the graph box the page laid out.
void PrintProfileCurves(PrintPage& p, AppState& s);

// The two halves of the page: set-up, title, header, zone table and the view's analysis section,
// which frame their tables; then legend, graph with its marks and the active set's curves, and
// the footer.
void PrintPageHead(PrintPage& p, const AppState& s, const TavoPanelTexts& tavo);
void PrintPageGraph(PrintPage& p, AppState& s, const TavoPanelTexts& tavo);

// The page's parts, in page order.
void PrintPageSetUp(PrintPage& p);
void PrintHeaderBlock(PrintPage& p, const AppState& s, PageFrame& frame);
void PrintZoneSettingTable(PrintPage& p, const AppState& s);
void PrintTimeAnalysisSection(PrintPage& p, const AppState& s, const TavoPanelTexts& tavo,
                              const PageFrame& frame);
void PrintZoneAnalysisSection(PrintPage& p, const AppState& s, const TavoPanelTexts& tavo,
                              const PageFrame& frame);
void PrintTavoPwiSection(PrintPage& p, const AppState& s, const TavoPanelTexts& tavo,
                         const PageFrame& frame);
void PrintFullTavoSection(PrintPage& p, const AppState& s, const TavoPanelTexts& tavo,
                          const PageFrame& frame);
void PrintPwiSummaryLine(PrintPage& p, const AppState& s, const TavoPanelTexts& tavo);
void PrintPwiTable(PrintPage& p, const AppState& s, const TavoPanelTexts& tavo, bool judgement);
void ClosePageFrame(PrintPage& p, const PageFrame& frame);
void PrintGraphLegend(PrintPage& p, AppState& s, const TavoPanelTexts& tavo);
void PrintGraphAxes(PrintPage& p, AppState& s);
void PrintZoneMarks(PrintPage& p, const AppState& s);
void PrintGraphScales(PrintPage& p, const AppState& s);
void PrintActiveSetCurves(PrintPage& p, AppState& s);
void PrintCursorLines(PrintPage& p, const AppState& s);
void PrintZoneLimitLines(PrintPage& p, const AppState& s);
// The graph's dot grid, after every label of the graph so that no dot falls on one.
void PrintDotGrid(PrintPage& p, const AppState& s);
void PrintFooter(PrintPage& p, const AppState& s, const QDateTime& now);

// Pen of a printed curve line in black and white; a stored style above 5 becomes 0.
void ApplyPrintLineStyle(PrintPage& p, OptionsRecord& o, int line);

// Row of the curve colours and show flags of a slot: the PCB bands share the Tavo bands' rows.
int CurveRowOfSlot(int slot);

} // namespace report
