#pragma once
// The PWI verdict stands for the rows shown: the Tavo panel's Max PWI and its verdict, the cell
// the grid marks green and the spread line ("d") are those of the rows the PWI grid shows (the
// temperature channels of the Ref PCB model chosen), and the page's "Max PWI :" is the largest
// |%| of the rows its PWI table prints. A walk or a test calls them after any step.

#include <QStringList>

class frmGraph;
struct AppState;
namespace report {
class RecordingPage;
}

// Each disagreement on the window, one line each; empty when all agree. A verdict not shown
// claims nothing; a figure shown is checked against the grid's rows.
QStringList ShownPwiFaults(const frmGraph& g, const AppState& s);

// Each disagreement on a printed page, one line each; empty when all agree or when the page has
// no PWI table (a view that prints none).
QStringList PrintedPwiFaults(const report::RecordingPage& page);
