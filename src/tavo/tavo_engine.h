#pragma once
// The Tavo/PCB comparison: the three set builders, the judgement, the prediction of the current
// PCB profile and the clearing of the verdicts. Each works on the profile store and on the Tavo
// panel's texts in TavoState; what they need of the graph window comes through TavoHooks.
//
// A builder that refuses (no peak time, a window of 6 s or less on either side) tells the user,
// blanks its own file-name label and leaves every set, band, kept copy and earlier label as it
// was: every test that can refuse a step comes before its first change to a set.

#include "model/tavo_state.h"

struct AppState;

namespace tavo {

// Step 1: the profile in slot 1 (loaded and shown) becomes the Ref PCB set (slot 6) with its
// band (slots 8, 9). False when refused.
bool BuildRefPcbSet(AppState& s);

// Step 2: the profile in slot 1 becomes the Ref Tavo set (slot 3) with its band (slots 4, 5);
// the Ref PCB set is re-cut to the common window. False when refused.
bool BuildRefTavoSet(AppState& s);

// Step 3: the profile in slot 1 becomes the Cur Tavo set (slot 2); both reference sets and bands
// are re-cut to its window, always from the copies the Ref Tavo step kept. False when refused.
bool BuildCurTavoSet(AppState& s);

// "Display All Graph": judges the Cur Tavo set against the Ref Tavo band and the Cur PCB set
// against the Ref PCB band, marks NG oven zones, chooses the shown sets and redraws.
void JudgeTavoProfile(AppState& s, const JudgeChecks& checks);

// Step 4: predicts the Cur PCB profile into slots 7 and 1 and saves it as a data file (and, in
// Tavo mode, as the two text exports). False when refused or when the file cannot be written.
bool ConvertCurTavoToPcb(AppState& s);

// Blanks the verdicts that a changed reference or current profile makes stale.
void ClearTavoJudgeLabels(AppState& s);

// The usable-window test of the panel's TB and TA texts: both above 6 s.
bool WindowUsable(const TavoLabels& labels);

} // namespace tavo
