/*
 * Builds the name lists the file picker shows from the file system: the roots of mounted volumes,
 * the sub-folders of a folder, and the files of a folder that match a wildcard. Names are sorted
 * by name without regard to case, except the roots, which are ordered by length.
 */
#include "platform/ui/folder_lists.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>

namespace folders {

QStringList DriveRoots() {
    QStringList mounted;
    // Only volumes that are valid and ready are taken, so a drive with no medium is left out.
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady())
            mounted << v.rootPath();
    return DriveRootsOf(mounted);
}

QStringList DriveRootsOf(const QStringList& mountPoints) {
    QStringList roots;
    for (const QString& m : mountPoints)
        if (QFileInfo(m).isDir())
            roots << m;
    roots.removeDuplicates();
    // Shortest first, and equal lengths by plain comparison: "/", then "/boot" before "/home".
    std::sort(roots.begin(), roots.end(), [](const QString& a, const QString& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return roots;
}

QStringList SubFolders(const QString& folder) {
    QDir d(folder);
    QStringList out = d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    // ".." is offered only below a root.
    if (!d.isRoot())
        out.prepend(QStringLiteral(".."));
    return out;
}

QStringList MatchingFiles(const QString& folder, const QString& pattern) {
    // Wildcards are matched without regard to case, as the file lists always did.
    QStringList out;
    for (const QString& n : QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (QDir::match(pattern, n))
            out << n;
    return out;
}

} // namespace folders
