// The drive, folder and file picker of the five file windows, tested here once; the windows'
// own tests check what each of them puts in it (start folder, patterns, names).

#include "platform/ui/file_picker.h"
#include "platform/ui/folder_lists.h"
#include "platform/ui/panel_widgets.h"
#include "support/ui/window_checks.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList items(const QListWidget& list) {
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text();
    return out;
}

struct FilePickerTest : ::testing::Test {
    QTemporaryDir dir;
    QWidget window;
    FilePicker* picker = new FilePicker(&window);
    QListWidget* runs = new QListWidget(&window);
    QListWidget* texts = new QListWidget(&window);

    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    void file(const QString& name) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const char* sub : {"beta", "Alpha", "beta/inner"})
            ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromLatin1(sub)));
        for (const char* name : {"b.QPX", "a.qpx", "c.txt", ".hidden.qpx", "beta/inner.qpx"})
            file(QString::fromLatin1(name));
        window.resize(400, 300);
        picker->setGeometry(0, 0, 200, 300);
        runs->setGeometry(200, 0, 200, 150);
        texts->setGeometry(200, 150, 200, 150);
        picker->listFiles(runs, QStringLiteral("*.qpx"));
        picker->listFiles(texts, QStringLiteral("*.TXT"));
    }
    void activate(const QString& entry) const {
        const QList<QListWidgetItem*> found = picker->folders()->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << entry.toStdString();
        emit picker->folders()->itemActivated(found[0]);
    }
};

} // namespace

TEST_F(FilePickerTest, ShowsTheFolderItsSubFoldersAndTheMatchingFilesOfEachList) {
    QSignalSpy changed(picker, &FilePicker::folderChanged);
    EXPECT_TRUE(picker->setFolder(dir.path() + QStringLiteral("/./")));
    const QString native = QDir::toNativeSeparators(QDir::cleanPath(dir.path()));
    EXPECT_EQ(picker->folder(), native);
    EXPECT_EQ(picker->folderLabel()->text(), native);
    EXPECT_EQ(picker->folderLabel()->toolTip(), native);
    EXPECT_EQ(items(*picker->folders()), (QStringList{"..", "Alpha", "beta"}));
    // Matched and sorted without regard to case; hidden files are not offered.
    EXPECT_EQ(items(*runs), (QStringList{"a.qpx", "b.QPX"}));
    EXPECT_EQ(items(*texts), QStringList{"c.txt"});
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toString(), native);
    // The parts carry the names the windows and their tests use.
    EXPECT_EQ(picker->drives()->objectName(), "Drive1");
    EXPECT_EQ(picker->folderLabel()->objectName(), "lblDir1");
    EXPECT_EQ(picker->folders()->objectName(), "Dir1");
}

TEST_F(FilePickerTest, AnActivatedFolderIsEnteredAndDotDotGoesUp) {
    picker->setFolder(dir.path());
    activate(QStringLiteral("beta"));
    EXPECT_EQ(picker->folder(), QDir::toNativeSeparators(path("beta")));
    EXPECT_EQ(items(*picker->folders()), (QStringList{"..", "inner"}));
    EXPECT_EQ(items(*runs), QStringList{"inner.qpx"});
    EXPECT_TRUE(items(*texts).isEmpty());
    activate(QStringLiteral(".."));
    EXPECT_EQ(picker->folder(), QDir::toNativeSeparators(QDir::cleanPath(dir.path())));
    EXPECT_EQ(items(*runs), (QStringList{"a.qpx", "b.QPX"}));
}

TEST_F(FilePickerTest, AFolderThatCannotBeListedLeavesTheListsWhereTheyWere) {
    picker->setFolder(dir.path());
    QSignalSpy changed(picker, &FilePicker::folderChanged);
    // Gone between listing and entering, and never there.
    ASSERT_TRUE(QDir(path("Alpha")).removeRecursively());
    activate(QStringLiteral("Alpha"));
    EXPECT_FALSE(picker->setFolder(path("nowhere")));
    EXPECT_FALSE(picker->setFolder(path("a.qpx")));
    EXPECT_EQ(picker->folder(), QDir::toNativeSeparators(QDir::cleanPath(dir.path())));
    EXPECT_EQ(picker->folderLabel()->text(), picker->folder());
    EXPECT_EQ(items(*picker->folders()), (QStringList{"..", "Alpha", "beta"}));
    EXPECT_EQ(items(*runs), (QStringList{"a.qpx", "b.QPX"}));
    EXPECT_TRUE(changed.isEmpty());
}

TEST_F(FilePickerTest, ANewPatternOrTheSameFolderAgainListsTheFolderAfresh) {
    picker->setFolder(dir.path());
    file(QStringLiteral("d.qpx"));
    picker->listFiles(texts, QStringLiteral("?.qpx"));
    EXPECT_EQ(items(*texts), (QStringList{"a.qpx", "b.QPX", "d.qpx"}));
    EXPECT_EQ(items(*runs), (QStringList{"a.qpx", "b.QPX"})); // the other list is not touched
    picker->setFolder(picker->folder());
    EXPECT_EQ(items(*runs), (QStringList{"a.qpx", "b.QPX", "d.qpx"}));
    // A list the window has let go of is no longer filled.
    delete runs;
    EXPECT_TRUE(picker->setFolder(path("beta")));
    EXPECT_TRUE(items(*texts).isEmpty());
}

TEST_F(FilePickerTest, FillingAListSelectsNothingOnTheWindowsBehalf) {
    picker->setFolder(dir.path());
    runs->setCurrentRow(1);
    QSignalSpy row(runs, &QListWidget::currentRowChanged);
    QSignalSpy selection(runs, &QListWidget::itemSelectionChanged);
    activate(QStringLiteral("beta"));
    picker->listFiles(runs, QStringLiteral("*"));
    EXPECT_TRUE(row.isEmpty());
    EXPECT_TRUE(selection.isEmpty());
}

TEST_F(FilePickerTest, TheDriveListHoldsEveryDriveAndADriveChosenShowsItsTopFolder) {
    picker->setFolder(dir.path());
    EXPECT_TRUE(ListsTheDrives(*picker->drives(), dir.path(), [&] { return picker->folder(); }));
}

TEST_F(FilePickerTest, ALongFolderIsElidedAndEveryTextReadsWhole) {
    const QString deep =
        QStringLiteral("a-folder-whose-name-is-much-longer-than-the-picker-is-wide-") +
        QString(60, u'x');
    ASSERT_TRUE(QDir(dir.path()).mkpath(deep));
    picker->setFolder(path(deep));
    window.show();
    const ElidedLabel& label = *picker->folderLabel();
    EXPECT_EQ(label.text(), QDir::toNativeSeparators(path(deep)));
    EXPECT_NE(label.shownText(), label.text());
    EXPECT_TRUE(label.shownText().contains(QChar(0x2026)));
    const std::vector<QString> faults = TextFaults(window);
    EXPECT_TRUE(faults.empty()) << (faults.empty() ? std::string() : faults[0].toStdString());
    // Drive, folder and folder list stand one below the other inside the picker.
    EXPECT_LE(picker->drives()->geometry().bottom(), label.geometry().top());
    EXPECT_LE(label.geometry().bottom(), picker->folders()->geometry().top());
    EXPECT_TRUE(picker->rect().contains(picker->folders()->geometry()));
}

// The live window's list once showed TV01_K42HXZ_PCB_Ref_240311_0915.qpx and its simulation
// ..._0915_Sim.qpx alike: the rows ran beyond the list's right edge, where what tells them apart
// was. Every row of the file and folder lists takes the list's width, a name too long for it
// keeps its end, and its tool tip holds it whole.
TEST_F(FilePickerTest, ANameTooLongForItsListKeepsItsEndInSight) {
    const QString run = QStringLiteral("TV01_K42HXZ_PCB_Ref_240311_0915.qpx");
    const QString simulation = QStringLiteral("TV01_K42HXZ_PCB_Ref_240311_0915_Sim.qpx");
    const QString folderName = QStringLiteral("TV01_K42HXZ_runs_of_line_three_of_march");
    for (const QString& name : {run, simulation})
        file(name);
    ASSERT_TRUE(QDir(dir.path()).mkpath(folderName));
    runs->setGeometry(200, 0, 160, 150);
    picker->setFolder(dir.path());
    window.show();
    EXPECT_TRUE(ListNamesKeepTheirEnds(window));
    QStringList shown;
    for (int row = 0; row < runs->count(); ++row) {
        if (runs->item(row)->text().startsWith(QStringLiteral("TV01")))
            shown << ShownRowText(*runs, row);
        EXPECT_EQ(runs->item(row)->toolTip(), runs->item(row)->text());
    }
    ASSERT_EQ(shown.size(), 2);
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_TRUE(shown[0].contains(QChar(0x2026))) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].endsWith(QStringLiteral("_Sim.qpx"))) << shown[1].toStdString();
    const QListWidget& folders = *picker->folders();
    ASSERT_FALSE(folders.findItems(folderName, Qt::MatchExactly).isEmpty());
    EXPECT_EQ(folders.findItems(folderName, Qt::MatchExactly)[0]->toolTip(), folderName);
}

// A file mounted on its own (containers mount /etc/hosts, /etc/resolv.conf so) was listed as a
// drive: choosing it changed nothing but the folder box. Only folders are drives.
TEST(DriveList, OnlyFoldersOfTheMountTableAreDrives) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("media"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = dir.filePath(QStringLiteral("hosts"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QStringList roots = folders::DriveRootsOf(
        {folder, QStringLiteral("/"), file, dir.filePath(QStringLiteral("gone")), folder});
    EXPECT_EQ(roots, (QStringList{QStringLiteral("/"), folder}));
}
