#pragma once
// The Memory Store download: asks the checker for its settings, reads the internal-temperature
// and reference series and every enabled channel block by block, decodes them and writes the
// data file. Everything is received into a scratch set; slot 1, the settings, the labels and the
// data file change only when the whole run has arrived and the file is written.

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

struct AppState;

// Base name of the file-name box: the text up to its first "." or blank.
QString DownloadBaseName(const QString& text);
// Path of the data file for a folder and the file-name box, or nothing when the text is not a
// plain file name (a path separator, "..", or a wildcard).
std::optional<QString> DownloadFilePath(const QString& folder, const QString& text);

class MemoryDownload {
  public:
    explicit MemoryDownload(AppState& s) : s_(s) {}

    enum class Result {
        Done,
        PortOpenError, // the port would not open, or the sampling-time query got no reply
        FileRefused,   // the name or folder cannot take the file
        Stopped,       // the user's Close
        PortError,     // the port failed during a transaction
        NoAnswer,      // a query or block got no usable reply within its bound (reported)
        Busy           // a download is already running
    };
    Result run(const QString& folder, const QString& fileNameText);

    // Progress bar value (0..100) and status caption after each step and block, and once a
    // command has been given up.
    std::function<void(float bar, const QString& status)> onProgress;
    // Written file's path after Done.
    QString filePath() const { return filePath_; }

  private:
    AppState& s_;
    QString filePath_;
    bool running_ = false;
};
