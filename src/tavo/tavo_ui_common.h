#pragma once
// Steps the Tavo panel, the project window and the Simulation view share: the picker shown in
// a role, storing the PWI grid of slot 1 under a reference option, the "Cur" maximum column.

#include <QString>

class AnalysisUi;
class QWidget;
struct AppState;

namespace tavo {

// Shows the Tavo file picker modally in the role the workflow flags give it. True when a file
// was loaded; any other close of the picker counts as a cancel. FileLoadCancelled is clear again
// on return either way.
bool RunTavoPicker(AppState& s, bool simulationView, QWidget* parent);

// PWI of slot 1 (AnalysisSlot 0), stored as grid `index` with its reference option selected
// quietly: 0 Ref PCB, 1 Cur PCB, 3 OrigPCB, 4 SimPCB.
void StoreSlot1Pwi(AppState& s, AnalysisUi& analysis, int index);

// The "Cur" maximum column from ChannelMaxTemp / ChannelMaxTime by the Tavo model and the
// current DataChannelMask; the panel is told its texts changed.
void ShowCurMaxLabels(AppState& s);

// Blanks the 24 zone NG flags (zone labels drawn red).
void ClearZoneNgFlags(AppState& s);

// Folder and file part of a caption: the text after the last separator ("\" as well as the
// native one), trailing blanks removed; nothing when the caption holds no separator.
QString FilePartOfCaption(const QString& caption);

// Folder a data-file dialog starts in: DataDir without trailing blanks when it holds an
// absolute folder, else the program folder.
QString DataFolderOrProgram(const AppState& s);

} // namespace tavo
