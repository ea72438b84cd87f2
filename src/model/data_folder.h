#pragma once
// The last data folder: the settings field DataDir of options.cfg, 100 characters of text padded
// with blanks (a field never written holds zero bytes). Every window that starts in it, every
// file named without a folder and every command that remembers a folder goes through here.
//
// The field is read in two ways, and the windows keep the way they were made with:
// - up to the first two blanks in a row (UpToBlankPair): the Open dialog, the Tavo file picker,
//   the model registration, the project loader and the live-run window take the padding to begin
//   there, so a folder whose name holds two blanks in a row starts them in the part before;
// - without its padding (WithoutPadding): every other reader, and every place where a file named
//   without its folder is written or looked for, so that the file is where its caption says.

#include <QString>
#include <optional>

struct OptionsRecord;

namespace datafolder {

// The field without its trailing blanks and zero bytes: the folder as it was stored.
QString WithoutPadding(const QString& field);
// The field up to its first two blanks in a row (all of it when it holds none), without the
// padding after that.
QString UpToBlankPair(const QString& field);

// Where a file dialog starts: the folder when it is an absolute path, else the program folder.
// The dialog itself copes with a folder that has gone away.
QString StartFolder(const QString& folder, const QString& programDir);
// The same, only a folder that is there: for the windows that fill their own drive, folder and
// file lists from it, and for the dialogs whose commands start in the program folder when the
// stored one cannot be set (the comparison files, the older data-file commands).
QString ExistingStartFolder(const QString& folder, const QString& programDir);

// The folder the field names, without its padding, when it is an absolute path, else the program
// folder: where files named without their folder are written and looked for (the predicted
// board, its caption, the stored simulation's dialog, the workbook's check of files in use), and
// where the save dialogs (Save As, Save Graph) start.
QString NamedFilesFolder(const QString& field, const QString& programDir);

// The text the field keeps for a folder: its native path; nothing when it does not fit the 100
// characters or holds a character the one-byte field cannot hold, for a cut or garbled path
// would name another folder.
std::optional<QString> FieldFor(const QString& folder);
// Remembers a folder, or the folder of a chosen file, when it fits; false when the field keeps
// the folder it had.
bool Remember(OptionsRecord& o, const QString& folder);
bool RememberFolderOf(OptionsRecord& o, const QString& filePath);

} // namespace datafolder
