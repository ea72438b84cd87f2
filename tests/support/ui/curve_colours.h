#pragma once
// Which set and line each curve of the screen, the Save Graph bitmap and the printed page is of,
// told by colour: every colour row and line given a colour of its own first.

#include <QImage>
#include <set>
#include <utility>

struct AppState;
namespace report {
class RecordingPage;
}

// A curve line of a colour row: (row 1..7, line 1..10; lines 9 and 10 are X-v and Z-v).
using RowLine = std::pair<int, int>;

// A colour of its own for every colour row and line of the settings, so that a picture or a page
// says which set and line each curve it draws is of.
void ColoursOfTheirOwn(AppState& s);

// The (row, line) of every colour of ColoursOfTheirOwn that the picture (the graph's picture, or
// a bitmap saved of it) holds a pixel of.
std::set<RowLine> PictureCurveLines(const QImage& picture, const AppState& s);

// The (row, line) of every curve line the page, printed in colour, draws on its plot.
std::set<RowLine> PageCurveLines(const report::RecordingPage& page, const AppState& s);

// The (row, line) of every line sample of the page's legend, above the plot.
std::set<RowLine> PageLegendLines(const report::RecordingPage& page, const AppState& s);

// The rule "the page draws only lines its legend names": each (row, line) the page draws a curve
// of on its plot whose line its legend has no sample of in that row. Empty when the rule holds.
std::set<RowLine> CurvesTheLegendLeavesOut(const report::RecordingPage& page, const AppState& s);
