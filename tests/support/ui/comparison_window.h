#pragma once
// The comparison window worked as a user does, through the graph's own command.

#include <QString>

class GraphUi;
struct TestState;

// File2 of the comparison window takes `file` and "OK" stores the window as it stands.
void TakeAsFile2(TestState& t, GraphUi& graph, const QString& file);
