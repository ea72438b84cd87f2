#pragma once
// The graph window as the program has it once its deferred start-up has run (its first redraw
// tick called directly, so no test waits on a timer).

#include <memory>

class frmGraph;
struct TestState;

std::unique_ptr<frmGraph> StartedGraphWindow(TestState& t);
