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
// against the Ref PCB band, marks NG oven zones, chooses the shown sets and redraws. The sets
// and bands judged are those the Tavo options shown give.
void JudgeTavoProfile(AppState& s, const JudgeChecks& checks);

// Step 4: predicts the Cur PCB profile into slots 7 and 1 and saves it as a data file (and, in
// Tavo mode, as the two text exports). False when refused or when the file cannot be written.
bool ConvertCurTavoToPcb(AppState& s);

// The High-Low bands follow the tolerances the panel shows: a band built with other tolerances
// is built again from the set it was cut from, exactly as its step built it, while that step is
// still named. True when a band was built again.
bool BandsFollowTolerances(AppState& s);

// The sets of steps 1 to 3 follow the Tavo options they were cut by, the start and end
// temperatures and the peak-time method ("Bond"): sets cut with others are cut again from the
// profiles the steps were given, exactly as the steps would cut them now, as far as the steps
// are named. What was predicted from or judged against the sets as they were (the Cur PCB
// profile) is no longer named. A step whose run gives no peak time or no usable window with
// these options is refused as the step would refuse it, with the steps built on it, and the
// user is told which steps to run again; false then.
bool SetsFollowTavoOptions(AppState& s);

// The Tavo options stored other limits (Tavo start and end temperatures, peak-time method,
// tolerances, X-v or Z-v limit): nothing judged against those before stays shown, the sets
// follow the temperatures and the method, the bands the tolerances, and the panel is told its
// texts changed. True when a band was built again.
bool TavoLimitsChanged(AppState& s);

// The file names of steps first..last (0 Ref PCB .. 4 loaded Cur PCB) go: the step is to be done
// again, was refused, or an earlier step made it stale. When no Cur PCB is named any more, what
// was measured of it goes too: its stored PWI grid, and the grid and figure shown of it.
void UnnameSteps(AppState& s, int first, int last);

// The verdicts of a judgement: the OK/NG of every channel (X-v and Z-v included), the totals of
// the temperature and vibration rows and the NG oven zones. A judgement is one result of one set
// of inputs: whatever changes an input blanks all of it, and a judgement starts from nothing.
// `AndPwi` also blanks the Tavo panel's PWI figure and verdict, which belong to the Cur PCB
// profile the judgement saw.
enum class Verdicts { OfTheJudgement, AndPwi };
void ClearVerdicts(AppState& s, Verdicts what);

// Blanks the verdicts and the PWI figure that a changed reference or current profile makes
// stale, with the Cur Tavo X-v and Z-v maxima.
void ClearTavoJudgeLabels(AppState& s);

// The usable-window test of the panel's TB and TA texts: both above 6 s.
bool WindowUsable(const TavoLabels& labels);

} // namespace tavo
