#pragma once
// What follows a live run once the poll step has ended it: the maxima, the checker's battery and
// its internal temperature on the graph window, and then the chain that carries the run on,
// chosen by the graph window's view and the kind of run: saved, and made the reference PCB or
// reference Tavo set, or the current Tavo profile with its prediction, PWI and judgement. Plain
// code over the state; the windows show what it decides through LiveView.

#include "live/live_run.h"

struct AppState;

namespace live {

// The maxima rows of the run's channels: the channel mask of the run (a Tavo run by its model,
// a PCB run by the settings), each channel of the run's model on its legend row (the vibration
// pair of a model that carries one on X-v and Z-v), blank where the channel is off or its curve
// is not shown. Sets DataChannelMask.
void RunMaxima(AppState& s, RunEndReadouts& r);

enum class EndOfRunResult {
    Done,     // shown; the run's flags are cleared
    Abandoned // the same, with the battery unread: Save or Close abandoned its question
};
// The end of the run, whatever is pressed meanwhile: the maxima, then the header of slot 1, the
// checker's battery (the port opened again when the run closed it; empty, no alarm and 0 mV in
// the header when the checker does not tell it) and the read-outs with their alarm colours, cursor
// lines on, and the status of the ended run. While the battery question waits, the status says so;
// a Save pressed meanwhile gives the question up, and the run is saved once the end is over.
EndOfRunResult EndOfRun(AppState& s, LiveView& v);

// The chain after the run, by the graph window's view: "Tavo PWI" and a Tavo run: the current
// Tavo chain; "Full Tavo" or "Tavo PWI" and a PCB run: saved, the window closed, the reference
// PCB set built; "Full Tavo" and a Tavo run: the same for the reference Tavo set; any other view:
// nothing (the window stays open for Save). A set is built only from a run that was saved. A
// failure inside a step is shown and ends the chain.
void AfterRunChain(AppState& s, LiveView& v);

} // namespace live
