#include "support/ui/comparison_window.h"

#include "graph/ui/frmColor.h"
#include "graph/ui/graph_ui.h"
#include "support/test_state.h"

#include <QPushButton>

void TakeAsFile2(TestState& t, GraphUi& graph, const QString& file) {
    t.dialogs->answerFile(file);
    t.dialogs->answerModal([](QDialog& d) {
        auto& c = dynamic_cast<frmColor&>(d);
        c.sscmdFile[1]->click();
        c.sscmdStore_Click();
        return c.result();
    });
    graph.mnuGraphCompare();
}
