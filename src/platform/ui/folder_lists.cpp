#include "platform/ui/folder_lists.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QStorageInfo>
#include <algorithm>

namespace folders {

QStringList DriveRoots() {
    QStringList roots;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady())
            roots << v.rootPath();
    roots.removeDuplicates();
    std::sort(roots.begin(), roots.end(), [](const QString& a, const QString& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return roots;
}

QStringList SubFolders(const QString& folder) {
    QDir d(folder);
    QStringList out = d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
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

void FillDrives(QComboBox& drives, const QString& folder) {
    const QSignalBlocker block(&drives);
    drives.clear();
    const QStringList roots = DriveRoots();
    drives.addItems(roots);
    int best = -1, bestLen = -1;
    const QString abs = QDir(folder).absolutePath() + u'/';
    for (int i = 0; i < roots.size(); ++i) {
        QString r = roots[i];
        if (!r.endsWith(u'/'))
            r += u'/';
        if (abs.startsWith(r) && r.size() > bestLen) {
            best = i;
            bestLen = int(r.size());
        }
    }
    drives.setCurrentIndex(best);
}

void FillFolders(QListWidget& dirs, const QString& folder) {
    const QSignalBlocker block(&dirs);
    dirs.clear();
    // The folder itself heads the list, so the user sees where the lists are.
    auto* here = new QListWidgetItem(QDir::toNativeSeparators(QDir(folder).absolutePath()), &dirs);
    here->setFlags(Qt::NoItemFlags);
    QFont f = here->font();
    f.setBold(true);
    here->setFont(f);
    dirs.addItems(SubFolders(folder));
}

QString EnterFolder(const QString& folder, const QString& entry) {
    return QDir::cleanPath(QDir(folder).absoluteFilePath(entry));
}

} // namespace folders
