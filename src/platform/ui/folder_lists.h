#pragma once
// The drive, folder and file lists of the file windows: mount points (the root first), the
// sub-folders of a folder, and the files of a folder that match a wildcard pattern, matched and
// sorted without regard to case.

#include <QString>
#include <QStringList>

class QComboBox;
class QListWidget;

namespace folders {

QStringList DriveRoots();
QStringList SubFolders(const QString& folder); // ".." first unless the folder is a root
QStringList MatchingFiles(const QString& folder, const QString& pattern);

// Fills a drive combo and selects the drive holding `folder`.
void FillDrives(QComboBox& drives, const QString& folder);
// Fills a folder list with the sub-folders of `folder`.
void FillFolders(QListWidget& dirs, const QString& folder);
// Folder reached by choosing an entry of the folder list.
QString EnterFolder(const QString& folder, const QString& entry);

} // namespace folders
