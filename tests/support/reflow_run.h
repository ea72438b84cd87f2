#pragma once
// A reflow run as a checker records it, written as a data file into a test's program folder.

#include <QString>

struct TestState;

// A reference run of checker `model`, 1 s a sample: its temperature channels rising to 200 + 5 c
// degrees (channel c) at 300 s and falling to 40 by 500 s, the vibration pair of the K42HXZ and
// K44HXZ at 0.15 g and 0.4 g; the channels the model has not, none. Its name carries the tag of
// model `named` ("AB12_<tag>_PCB_Ref_200519_1020.qpx"). The path written.
QString WriteReflowRun(TestState& t, int model, int named);
