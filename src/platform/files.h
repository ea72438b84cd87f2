#pragma once
// The program folder, joining folders and names, whole-file reads and safe whole-file writes,
// and file times.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <sys/file.h>
#include <sys/types.h>

namespace files {

// Folder of the running program when it is writable, otherwise the per-user application data
// folder (created when missing). options.cfg and specs.cfg live there.
QString programFolder();

// Folder and name joined with one separator, none added when the folder already ends in one.
QString join(const QString& folder, const QString& name);

// A system error in words, as a reason after a colon: "no space left on device".
QString reasonOf(int error);

// What a path that is not a plain file is, in words: "a folder", "a named pipe", "a device",
// "a socket"; empty for a plain file or a path that is not there. A symbolic link is followed.
QString kindOfNonFile(const QString& path);
// The same of a file's mode ("a symbolic link" for a link itself); empty for a plain file.
QString kindOfMode(mode_t mode);
// The same of the path itself, a symbolic link not followed but named with where it leads: "a
// symbolic link to /run/user/1000/other".
QString kindOfEntry(const QString& path);
// What the user is told of a path that is no file, the way File Open says it:
// "/data/run.qpx is a named pipe, not a file".
QString notAFileText(const QString& path, const QString& kind);

// What tells a file from another put under its name since: the file itself (its device and
// number), its size and its last-write time to the nanosecond. A path where nothing is has the
// identity of no file.
struct FileIdentity {
    bool there = false;
    dev_t device = 0;
    ino_t number = 0;
    off_t size = 0;
    int64_t writtenSeconds = 0;
    long writtenNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};
// The identity of the file a path leads to (a symbolic link followed).
FileIdentity identityOf(const QString& path);

struct ReadResult {
    bool ok = false;
    QByteArray data;
    QString error;
    // The path is there but is no plain file (a named pipe, a device, a folder): error says what
    // it is. Such a path is never opened for reading, so a pipe with no writer cannot block.
    bool notAFile = false;
    FileIdentity identity; // of the file read, as it stood when it was opened
};
// Reads at most maxBytes of a file (all of it when maxBytes < 0).
ReadResult readFile(const QString& path, qint64 maxBytes = -1);

// Creates an empty file when none exists, as opening a record file does. False when it cannot.
bool createIfMissing(const QString& path, QString* error = nullptr);

// The system calls a save makes once its temporary file is open; tests hand in calls that fail
// as a full disk does, or that let another save run at that moment.
struct SaveCalls {
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*sync)(int fd);
    int (*close)(int fd);
    int (*syncFolder)(int fd);             // the folder's, after the rename
    int (*lock)(int fd, int op) = ::flock; // the save's hold on its temporary file
};
SaveCalls systemSaveCalls();

// Writes a whole file through a temporary file beside it that is renamed over the target once
// every byte is written and on the disk, so a save either replaces the file completely or leaves
// the old one as it was; the folder is then flushed to the disk too, so that the new name stays.
// Every write, the flushes and the close are checked. A target that is a symbolic link is
// written where the link leads; one that is not a plain file (a folder, a pipe, a device), or a
// link that leads nowhere (round in a loop), is refused. Temporary files that an interrupted save
// of the same target left behind are removed first: only those no save holds, as a save holds
// its own from before its first byte until the rename. False with the reason in words ("no
// space left on device") on failure.
bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error = nullptr);
bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error,
                         const SaveCalls& calls);

// A save that may replace only the file a check read: right before the rename the target is
// looked at again, and when it is no longer that file (another program renamed or wrote another
// over it, removed it, or made one where none was) nothing is replaced, `changed` is set and the
// error says that the file was written since it was read.
struct ReplaceOnly {
    FileIdentity file;
    bool changed = false;
};
bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error,
                         const SaveCalls& calls, ReplaceOnly* only);
// The reason a guarded save gives when the file changed after it was read.
QString changedSinceReadText();

// Name of the temporary file a save of `path` starts with `.` and ends with; the part between is
// random. Kept here so that the clean-up recognises only files of ours.
QString saveTemporaryPrefix(const QString& path);
inline constexpr const char* SaveTemporarySuffix = ".tavo-save";

// What the user is told of a save that failed: "options.cfg could not be written: no space left
// on device".
QString writeFailureText(const QString& path, const QString& reason);

// Whether two paths name the same file: when both are there, by the file they lead to (a
// symbolic link and its target, a hard link, two spellings of one path), else by their cleaned
// absolute paths.
bool sameFile(const QString& a, const QString& b);

// Last-write time of a file in local time; empty when the file cannot be read.
std::optional<QDateTime> lastWriteTime(const QString& path);

} // namespace files
