#pragma once
// Steps the Tavo panel, the project window and the Simulation view share: the picker shown in
// a role, storing the PWI grid of slot 1 under a reference option. The plain rules they share
// (file names, zone flags, the "Cur" maximum column) are in panel_rules.h and cur_max_labels.h.

#include "tavo/cur_max_labels.h"
#include "tavo/panel_rules.h"

#include <QString>

class AnalysisUi;
class QListWidget;
class QWidget;
struct AppState;

namespace tavo {

// Shows the Tavo file picker modally in the role the workflow flags give it. True when a file
// was loaded; any other close of the picker counts as a cancel. FileLoadCancelled is clear again
// on return either way. `outsideTables` (when given) takes what the file loaded holds outside the
// checker's sampling tables, for the step to tell once it has drawn the file.
bool RunTavoPicker(AppState& s, bool simulationView, QWidget* parent,
                   QString* outsideTables = nullptr);

// PWI of slot 1 (AnalysisSlot 0), stored as grid `index` with its reference option selected
// quietly: 0 Ref PCB, 1 Cur PCB, 3 OrigPCB, 4 SimPCB. The grid keeps the name of the file it was
// measured from: `source`, or the file slot 1 names.
void StoreSlot1Pwi(AppState& s, AnalysisUi& analysis, int index, const QString& source = QString());

// A project file reported missing when it was clicked (`name` in the list `list`, at `path`)
// leaves the list: nothing is left to choose there. One that is there but could not be read (no
// plain file, no permission) stays listed, as the folder holds it.
void ForgetGoneProject(const QString& path, QListWidget& list, const QString& name);

} // namespace tavo
