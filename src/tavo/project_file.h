#pragma once
// The project file (*.prj): two text lines, the reference PCB and the reference Tavo data-file
// names, without folder; the data files lie beside the project file. Also how the project's two
// loads read their files: the data-file name of a line and the channel plan of each step.

#include "model/device_models.h"

#include <QString>
#include <optional>

namespace tavo {

struct ProjectFile {
    QString RefPcbName;
    QString RefTavoName;
};

// A project line names a file in the project's own folder: no separator, no "..", not a path.
// An empty line is allowed (that half of the pair is not set).
bool IsPlainFileName(const QString& name);

// Reads the lines in pairs and takes the last pair; a last pair without its second line keeps
// the Ref Tavo name of the pair before. Refused (nothing) when the file cannot be read or a line
// that is taken is not a plain file name; `error` says why.
// A path that is no file (a pipe, a folder) is never opened; notAFile then says so.
std::optional<ProjectFile> ReadProjectFile(const QString& path, QString* error = nullptr,
                                           bool* notAFile = nullptr);

// Whether a file name can stand in a project file, which holds one byte per character: every
// character is one of ISO 8859-1. Any other would be stored as "?" and name another file.
bool ProjectFileCanHold(const QString& name);

// Writes the two lines (CR LF, one byte per character), replacing the file whole. False with a
// reason on failure, when a name is not a plain file name, and when the file cannot hold a name
// as it is; nothing is written then.
bool WriteProjectFile(const QString& path, const ProjectFile& p, QString* error = nullptr);

// The refusal of a pair that cannot make a project, naming what is missing: no Ref PCB file (the
// first thing a project loads), or neither file; empty when the pair may be saved. A pair
// without its Ref Tavo file loads its Ref PCB alone and may be saved.
QString MissingProjectFiles(const QString& refPcb, const QString& refTavo);

// The project name of a typed entry: the text up to its first "." or blank ("Line3.prj" and
// "Line3 old" both give "Line3").
QString ProjectNameOf(const QString& entry);

// Channel plan of a project step: records read, temperature channels, mask, model. The
// reference board of a vibration model is read without its vibration pair; the fixture with all
// of its channels. A model code outside the step's models counts as the first model.
using ChannelPlan = ProfileChannels;
ChannelPlan RefPcbPlan(int pcbModel, int pcbChannelCount, int pcbTempChannelCount);
ChannelPlan RefTavoPlan(int tavoModel, int tavoChannelCount);

// A project line as a data-file name: cut after the first ".qpx" (exact case), or ".qpx"
// appended when it has none. "BOARD1" and "BOARD1.qpx.bak" give "BOARD1.qpx"; "BOARD1.QPX"
// gives "BOARD1.QPX.qpx".
QString DataFileNameOfLine(const QString& line);

} // namespace tavo
