/*
 * Queues two scripted answers, `file` for the next file request and clicks on row `row`'s button
 * then store for the comparison window, before running the graph's compare command.
 */
#include "support/ui/comparison_window.h"

#include "graph/ui/frmColor.h"
#include "graph/ui/graph_ui.h"
#include "support/test_state.h"

#include <QPushButton>

void TakeIntoComparisonRow(TestState& t, GraphUi& graph, int row, const QString& file) {
    t.dialogs->answerFile(file);
    t.dialogs->answerModal([row](QDialog& d) {
        auto& c = dynamic_cast<frmColor&>(d);
        c.sscmdFile[size_t(row)]->click();
        c.sscmdStore_Click();
        return c.result();
    });
    graph.mnuGraphCompare();
}
