#pragma once
// File Open, Save and Save As of the graph window, without the window: which channel layout and
// file pattern Open uses, where its dialog starts, the run's date read from a file name, and
// the reading and writing themselves.

#include "platform/files.h"

#include <QString>
#include <optional>

struct AppState;

namespace datafile {

// Channel layout Open reads by, from the workflow flags and the two checker models.
struct OpenLayout {
    int channelCount = 0; // records read
    int tempChannelCount = 0;
    QString channelMask;
    int model = 0;
    QString nameTag; // "_K42HXZ_Tavo_", ...; empty outside the Tavo workflow
};
OpenLayout ChooseOpenLayout(const AppState& s);

// What the open dialog lists and what its name box starts with (nothing: keep the last name).
struct OpenPattern {
    QString pattern;
    std::optional<QString> nameBox;
};
// refPcbCaption is the Tavo panel's reference-PCB file name (its text before the first "_" or
// "." is the product-model prefix).
OpenPattern ChooseOpenPattern(bool tavoMode, bool pcbRole, const QString& nameTag,
                              const QString& refPcbCaption);

// Folder the open dialog starts in: the last data folder up to its first two blanks in a row
// when it is an absolute path, else the program folder.
QString OpenStartFolder(const QString& dataDir, const QString& programDir);
// What Save As proposes: the file slot 1 came from, in its own folder (the last data folder when
// that folder is gone). The dialog's last name may be another profile's.
struct SaveAsProposal {
    QString folder;
    QString fileName;
};
SaveAsProposal ProposeSaveAs(const AppState& s);

struct OpenOutcome {
    bool ok = false;
    QString error;
    int channelsHeld = 0;    // channels the file held whole
    bool incomplete = false; // fewer than the layout reads (a simulated board's temperature
                             // channels alone are whole): the rest have no samples (or, when
                             // not ok, there is not one whole record)
    bool notAFile = false;   // the path is a pipe, a device or a folder (error says which)
    bool changed = false;    // a save found another file there than the one its check read:
                             // nothing was written
};
// Reads a data file into slot 1 by the current layout. The records go into a scratch copy of
// the set, committed only when the read and the folder store both succeed, so a failure leaves
// slot 1, the file name and ActiveSlot exactly as they were. On success sets DataDir (when it
// fits), ActiveSlot 0 and SlotFileName(1); the channels past the file's last whole record read
// (of the layout or beyond it) are blank records without samples, and the outcome says the file
// is incomplete when the layout reads more than it holds.
OpenOutcome OpenIntoSlot1(AppState& s, const QString& path);

// What the file slot 1 came from holds when it is saved over (path: SlotFileName(1) or another
// name of it): the run slot 1 read from it (the samples of every record read, as the program's
// own saves write them back) or another run put under its name since. A file that is not there
// or cannot be read holds no other run: the save makes it, or fails with the reason.
struct Slot1FileCheck {
    bool otherRun = false;
    files::FileIdentity identity; // of the file looked at
};
Slot1FileCheck CheckSlot1File(const AppState& s, const QString& path);

// What the user is asked before the run shown replaces another run in its file.
QString ReplaceOtherRunText(const QString& path);

// Save, and Save As over the file slot 1 came from: while the file holds the run read, the
// records read from slot 1 and the file's own bytes after them as they stand; over another run
// (once the user said so), the run shown whole: all eight records of slot 1, nothing of the
// other run. Replaced in one step, and only while the file there is the one the check looked
// at (else nothing is written and the outcome says `changed`). Saved into the file of slot 1
// itself, that file holds the run of slot 1 from then on.
OpenOutcome SaveSlot1Over(AppState& s, const QString& path, const Slot1FileCheck& check);

// Save As to any other file: all eight channels of slot 1, replacing it in one step.
OpenOutcome WriteSlot1(const AppState& s, const QString& path);

} // namespace datafile
