#pragma once
// The program folder, joining folders and names, whole-file reads and safe whole-file writes,
// and file times.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace files {

// Folder of the running program when it is writable, otherwise the per-user application data
// folder (created when missing). options.cfg and specs.cfg live there.
QString programFolder();

// Folder and name joined with one separator, none added when the folder already ends in one.
QString join(const QString& folder, const QString& name);

struct ReadResult {
    bool ok = false;
    QByteArray data;
    QString error;
};
// Reads at most maxBytes of a file (all of it when maxBytes < 0).
ReadResult readFile(const QString& path, qint64 maxBytes = -1);

// Creates an empty file when none exists, as opening a record file does. False when it cannot.
bool createIfMissing(const QString& path, QString* error = nullptr);

// Writes a whole file through a temporary file in the same folder renamed over the target, so
// a failure never leaves a half-written file. False with a reason on failure.
bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error = nullptr);

// Last-write time of a file in local time; empty when the file cannot be read.
std::optional<QDateTime> lastWriteTime(const QString& path);

} // namespace files
