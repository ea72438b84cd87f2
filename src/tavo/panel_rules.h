#pragma once
// Rules of the Tavo panel, the PWI panel over it and the Simulation view that need no widget:
// the PWI panel's three states and what they cover, names and times of workflow files, the
// conveyor-speed list.

#include <QString>
#include <optional>

struct AppState;

namespace tavo {

// The PWI panel (ssframePWI) lies over the Tavo panel at its top-left corner. It is hidden;
// shown by the "View PWI" toggle, short enough to leave the Tavo panel's bottom row ("Off PWI",
// "PWI Options") free; or shown by the "Tavo PWI" view at the Tavo panel's full height. Step 3
// of the Tavo workflow records a live run only in the last state.
enum class PwiPanelState { Hidden, ShownByToggle, ShownByView };

// Heights in twips: the Tavo panel's full height, and the toggle's.
constexpr int kPwiPanelViewHeight = 4215;
constexpr int kPwiPanelToggleHeight = 3375;
constexpr int kPwiPanelWidth = 8655;

int PwiPanelHeight(PwiPanelState s);
// Caption of the toggle button in a state: "Off PWI" while the toggle shows the panel.
QString ViewPwiCaption(PwiPanelState s);
// The toggle: either shown state hides the panel, the hidden one shows it short.
PwiPanelState TogglePwiPanel(PwiPanelState s);
// Step 3 records a live current-Tavo run only while the Tavo PWI view shows the panel, and loads
// a file in the two other states.
bool Step3RunsLive(PwiPanelState s);

// Folder and file part of a caption: the text after the last separator ("\" as well as the
// native one), trailing blanks removed; nothing when the caption holds no separator.
QString FilePartOfCaption(const QString& caption);

// The graph window's file caption (the path of the profile in slot 1), or the slot's own file
// name when no window shows one.
QString FileNameCaption(const AppState& s);

// The folder of files named without one (the predicted board) and where the stored simulation's
// dialog starts: DataDir without its padding when it holds an absolute folder, else the program
// folder.
QString DataFolderOrProgram(const AppState& s);

// Blanks the 24 zone NG flags (zone labels drawn red).
void ClearZoneNgFlags(AppState& s);

// The verdicts, zone flags, PWI figures and the Cur PCB grid judged from the profile before go
// from the state and the panels, so from the printed page too. What the steps carry from one to
// the next (file names, windows, maxima, the Ref PCB grid) stays.
void ForgetJudgedResults(AppState& s);

// The Tavo panel's texts as its first use leaves them: every step's file name, maximum, average
// peak time and verdict blank, no step enabled by a reference; the comparison window,
// tolerances and vibration limits from the settings.
void ResetTavoLabels(AppState& s);

// Nothing is left of the Tavo panel's comparison: its texts as at its first use, its verdicts and
// PWI figures, the Ref PCB and Cur PCB grids and the grid shown, and the comparison sets, which
// no name speaks for any more, are neither named nor drawn (slot 1 alone is shown). The
// Simulation view's own step that takes slot 3 calls it.
void ForgetWorkflowSteps(AppState& s);

// A profile replaced slot 1 outside the workflow's own steps (File Open, a download, a live run
// in a view without the workflow) or Tavo Clear was pressed: no step of an earlier comparison or
// simulation is left to run on it, on its time base or its channels. The workflow's steps as
// ForgetWorkflowSteps, and the Simulation view's baseline, simulation and grids too.
void ForgetWorkflow(AppState& s);

// A set no longer named: nothing draws it, and the comparison window opens with its row off.
void UnnameSlot(AppState& s, int slot);

// A live run of the workflow clears slots 2 and 7 as it arms: the Cur Tavo and Cur PCB profiles
// named before go with their sets, and so does everything judged from them.
void ForgetCurrentSets(AppState& s);

// Another checker model chosen: what was judged by the channels of the model before goes, as a
// start with the models chosen shows none until Display All Graph judges again. Another Tavo
// model also takes the maxima of the Tavo runs, read by the channels of the model before (X-v
// and Z-v among them).
enum class ChosenModel { Pcb, Tavo };
void ForgetJudgedByModelBefore(AppState& s, ChosenModel which);

// The comparison window put a file into `slot`, one of the sets the Tavo steps 2 and 3 and the
// simulation build (2 to 5): no name, verdict or simulation of the set it replaced stays, nor of
// the steps built on it.
void ForgetStepsOfSlot(AppState& s, int slot);

// How a vibration limit compares with the X-v and Z-v values: the judgement reads the raw value
// / 1000 against the limit, the maxima show it / 3000 in g, rounded, so a maximum shown cannot
// tell which side of the limit it is. The note names the first raw value judged NG instead:
// "NG from raw 200" for a limit of 0.2 (199, shown as 0.07 g, is OK); nothing for a limit not
// set (nothing is judged against it).
QString VibrationLimitNote(double limit);
// The smallest raw value the judgement finds at or over `limit`; 0 for a limit not set or one
// no recorded value (16 bits) reaches.
int VibrationLimitFirstNgRaw(float limit);
// The same in a sentence, for the note's tip.
QString VibrationLimitRule();

// Cm/min change of a list index of the speed-change list ("+30" at 0, "0" at 30, "-30" at 60).
inline int SpeedDeltaOfIndex(int index) {
    return index < 0 ? 0 : 30 - index;
}
// Entry `index` of that list: "+30" .. "+01", "0", "-01" .. "-30".
QString SpeedDeltaEntry(int index);
// Default name of the stored simulation: the baseline's name up to its first ".", "_Sim" and the
// data-file extension, so that File Open and the pickers list it.
QString SimulationStoreName(const QString& baselineName);
// A data file's path as chosen in a save dialog: a name typed without an extension gets ".qpx".
QString DataFileNameOf(const QString& chosen);

} // namespace tavo
