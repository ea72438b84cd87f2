/*
 * Builds the graph window on the test's state, stops Timer1 and runs Timer2's tick once directly.
 */
#include "support/ui/started_graph.h"

#include "app/ui/frmGraph.h"
#include "support/test_state.h"

std::unique_ptr<frmGraph> StartedGraphWindow(TestState& t) {
    auto g = std::make_unique<frmGraph>(t.s());
    g->Timer1.stop();
    g->Timer2_Timer();
    return g;
}
