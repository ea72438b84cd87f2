/*
 * FilePicker keeps one folder as a native path, and setFolder refills everything from it: the
 * drive combo, the folder label, the sub-folder list and every file list registered by listFiles.
 * Choosing a drive or activating a sub-folder row leads back to setFolder, so every move goes
 * through that one method. Each list has its signals blocked while it is refilled, and
 * folderChanged is emitted only after the file lists are filled. File lists are held by QPointer,
 * so a deleted list is skipped when filling and dropped at the next registration.
 */
#include "platform/ui/file_picker.h"

#include "platform/twips.h"
#include "platform/ui/folder_lists.h"
#include "platform/ui/panel_widgets.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The drives, with the one that holds `folder` chosen (the longest mount point it lies under).
void fillDrives(QComboBox& drives, const QString& folder) {
    // Without the block, clear, addItems and setCurrentIndex would emit currentIndexChanged, and
    // the constructor's handler would call setFolder again from inside setFolder.
    const QSignalBlocker block(&drives);
    drives.clear();
    const QStringList roots = folders::DriveRoots();
    drives.addItems(roots);
    int best = -1;
    qsizetype bestLen = -1;
    // Both the folder and each root end in a slash so that only whole folder names match:
    // "/media/disk/" does not start with "/media/d/". For "/home/a", the roots "/" and "/home/"
    // both match, and "/home/" wins with length 6 against 1.
    const QString abs = QDir(folder).absolutePath() + u'/';
    for (int i = 0; i < roots.size(); ++i) {
        QString r = roots[i];
        if (!r.endsWith(u'/'))
            r += u'/';
        if (abs.startsWith(r) && r.size() > bestLen) {
            best = i;
            bestLen = r.size();
        }
    }
    // If no root matches, best stays -1 and the combo shows no drive.
    drives.setCurrentIndex(best);
}

// Each row takes the list's width and no more: a name too long for it gives up its middle and
// keeps its end ("TV01_K42HXZ_P…0915_Sim.qpx"), which is what tells one run's files from
// another's. A list would otherwise run its rows beyond its right edge, to be scrolled to.
class RowsFitTheList : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // A width of 1 keeps the view from asking for more than its viewport, so the view's elide
        // mode shortens the text instead.
        s.setWidth(1);
        return s;
    }
};

void keepNameEnds(QListWidget* list) {
    // A list that already has this delegate is left alone, so registering the same list again
    // changes nothing here.
    if (dynamic_cast<RowsFitTheList*>(list->itemDelegate()))
        return;
    list->setItemDelegate(new RowsFitTheList(list));
    list->setTextElideMode(Qt::ElideMiddle);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// The list's names, each whole in its tool tip.
void addNames(QListWidget* list, const QStringList& names) {
    list->addItems(names);
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setToolTip(list->item(i)->text());
}

} // namespace

FilePicker::FilePicker(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FilePicker"));
    drives_ = new QComboBox(this);
    drives_->setObjectName(QStringLiteral("Drive1"));
    folderLabel_ = new ElidedLabel(this);
    folderLabel_->setObjectName(QStringLiteral("lblDir1"));
    folderLabel_->setFrameShape(QFrame::Panel);
    folderLabel_->setFrameShadow(QFrame::Sunken);
    folderLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    ui::setBackColor(folderLabel_, Qt::white);
    ui::setTextColor(folderLabel_, Qt::black);
    folders_ = new QListWidget(this);
    folders_->setObjectName(QStringLiteral("Dir1"));
    keepNameEnds(folders_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(twips::px(45));
    column->addWidget(drives_);
    column->addWidget(folderLabel_);
    column->addWidget(folders_, 1);

    connect(drives_, &QComboBox::currentIndexChanged, this, [this](int i) {
        // An index of -1 means no drive is chosen, and it does not move the folder.
        if (i >= 0)
            setFolder(drives_->itemText(i));
    });
    connect(folders_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // The row is a sub-folder name or "..", and setFolder's cleanPath resolves "/home/a/.." to
        // "/home".
        setFolder(QDir(QDir::fromNativeSeparators(folder_)).absoluteFilePath(item->text()));
    });
}

bool FilePicker::setFolder(const QString& folder) {
    const QString path = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    // The first folder is taken unchecked; any later folder must be an existing directory, or
    // nothing changes.
    if (!folder_.isEmpty() && !QFileInfo(path).isDir())
        return false;
    folder_ = QDir::toNativeSeparators(path);
    fillDrives(*drives_, path);
    folderLabel_->setText(folder_);
    folderLabel_->setToolTip(folder_);
    {
        const QSignalBlocker block(folders_);
        folders_->clear();
        addNames(folders_, folders::SubFolders(path));
    }
    for (const FileList& f : lists_)
        fill(f);
    emit folderChanged(folder_);
    return true;
}

void FilePicker::listFiles(QListWidget* list, const QString& pattern) {
    // This drops lists already deleted, and any earlier entry for the same list, so registering a
    // list again replaces its pattern.
    lists_.removeIf([list](const FileList& f) { return f.list.isNull() || f.list == list; });
    lists_.append({list, pattern});
    keepNameEnds(list);
    fill(lists_.last());
}

void FilePicker::fill(const FileList& f) const {
    if (!f.list)
        return;
    const QSignalBlocker block(f.list.data());
    f.list->clear();
    // Before any folder is set, the list is only cleared.
    if (!folder_.isEmpty())
        addNames(f.list, folders::MatchingFiles(QDir::fromNativeSeparators(folder_), f.pattern));
}
