#pragma once
// The comparison window worked as a user does, through the graph's own command.

#include <QString>

class GraphUi;
struct TestState;

// The file button of the comparison window's `row` (0 for "File1" .. 6 for "File7") takes `file`
// and "OK" stores the window as it stands.
void TakeIntoComparisonRow(TestState& t, GraphUi& graph, int row, const QString& file);

// File2, the Cur Tavo row.
inline void TakeAsFile2(TestState& t, GraphUi& graph, const QString& file) {
    TakeIntoComparisonRow(t, graph, 1, file);
}
