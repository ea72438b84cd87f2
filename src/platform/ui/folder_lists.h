#pragma once
// What the file windows' lists hold: mount points (the root first), the sub-folders of a folder,
// and the files of a folder that match a wildcard pattern, matched and sorted without regard to
// case. The picker that shows them is platform/ui/file_picker.h.

#include <QString>
#include <QStringList>

namespace folders {

QStringList DriveRoots();
// The drives of a mount table's mount points: the folders alone (a file mounted on its own, as a
// container mounts /etc/hosts, is no drive), each once, the shortest first.
QStringList DriveRootsOf(const QStringList& mountPoints);
QStringList SubFolders(const QString& folder); // ".." first unless the folder is a root
QStringList MatchingFiles(const QString& folder, const QString& pattern);

} // namespace folders
