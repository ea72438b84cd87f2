#pragma once
// The drive, folder and file picker of the file windows: a drive combo, the folder the lists
// show (elided when it is too long for its row, whole in its tool tip), the sub-folders of that
// folder, and the file lists of the window, each filled from the folder with its own wildcard
// pattern. The drive, folder and folder list stand in one column inside the picker; a window's
// file lists stand wherever the window places them and follow the folder. A name too long for its
// list gives up its middle, never its end, and shows whole in its tool tip.
//
// Choosing a drive moves to its top folder; activating a folder (".." is the folder above) moves
// into it. A folder that cannot be listed (gone, or no medium) leaves the lists where they were.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class ElidedLabel;
class QComboBox;
class QListWidget;

class FilePicker : public QWidget {
    Q_OBJECT
  public:
    explicit FilePicker(QWidget* parent = nullptr);

    // The parts, named as the file windows name them: Drive1, lblDir1 and Dir1.
    QComboBox* drives() const { return drives_; }
    ElidedLabel* folderLabel() const { return folderLabel_; }
    QListWidget* folders() const { return folders_; }

    // The folder shown, as a native path; empty until the first folder is set.
    QString folder() const { return folder_; }
    // Moves the lists to `folder` and lists it afresh (also when it is the folder shown). False,
    // with the lists left as they were, when it cannot be listed; the first folder is taken
    // whatever it is, so the picker always shows one.
    bool setFolder(const QString& folder);

    // `list` shows the files of the folder that match `pattern` (wildcards, without regard to
    // case, sorted the same way), now and after every change of folder. Its own signals are
    // held while it is filled: a window hears of a selection only from the user or from itself.
    void listFiles(QListWidget* list, const QString& pattern);

  signals:
    // The folder changed (or was listed again) and every file list shows it.
    void folderChanged(const QString& folder);

  private:
    struct FileList {
        QPointer<QListWidget> list;
        QString pattern;
    };
    void fill(const FileList& f) const;

    QComboBox* drives_ = nullptr;
    ElidedLabel* folderLabel_ = nullptr;
    QListWidget* folders_ = nullptr;
    QList<FileList> lists_;
    QString folder_;
};
