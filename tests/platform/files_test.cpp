#include "platform/files.h"
#include "support/full_disk.h"
#include "support/other_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {
// What a folder holds besides the given files: a save may leave nothing behind.
QStringList othersIn(const QString& folder, const QStringList& expected) {
    QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                              QDir::NoDotAndDotDot);
    for (const QString& e : expected)
        left.removeAll(e);
    return left;
}

QByteArray pattern(qsizetype size) {
    QByteArray b(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        b[i] = char('a' + i % 23);
    return b;
}

// Sizes around the file's own write buffer (16 KiB), a settings record, a whole data file.
const qsizetype SizeClasses[] = {0,     1,     1772,  4095,   4096,   16383,
                                 16384, 16385, 65536, 136096, 1 << 20};
} // namespace

TEST(Files, JoinAddsOneSeparator) {
    EXPECT_EQ(files::join("/a/b", "options.cfg"), "/a/b/options.cfg");
    EXPECT_EQ(files::join("/a/b/", "options.cfg"), "/a/b/options.cfg");
    EXPECT_EQ(files::join("/", "options.cfg"), "/options.cfg");
}

TEST(Files, FailedWriteLeavesNoTemporaryFileBehind) {
    QTemporaryDir dir;
    // The target is a folder, so the final rename must fail.
    QDir(dir.path()).mkdir("target");
    QString err;
    EXPECT_FALSE(files::writeFileAtomically(dir.filePath("target"), "data", &err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    EXPECT_TRUE(QFileInfo(dir.filePath("target")).isDir());
}

TEST(Files, WriteReplacesTheWholeFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("x.cfg");
    ASSERT_TRUE(files::writeFileAtomically(path, "a much longer first content"));
    ASSERT_TRUE(files::writeFileAtomically(path, "short"));
    EXPECT_EQ(files::readFile(path).data, QByteArray("short"));
}

TEST(Files, ReadOfMissingFileReportsFailure) {
    auto r = files::readFile("/nonexistent/dir/file");
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_FALSE(files::lastWriteTime("/nonexistent/dir/file").has_value());
}

// A full disk once emptied the file: a small save stayed in the file's buffer, the flush at the
// end failed, and the empty temporary file was renamed over the target all the same. Here the
// kernel itself stops the writes (a file-size limit stands for the full disk).
TEST(Files, ASaveThatDoesNotFitFailsAndKeepsTheOldFileForEverySize) {
    QTemporaryDir dir;
    const QString path = dir.filePath("options.cfg");
    const QByteArray old = pattern(300);
    constexpr rlim_t Room = 1000;
    for (const qsizetype size : SizeClasses) {
        ASSERT_TRUE(files::writeFileAtomically(path, old));
        const QByteArray data = pattern(size).toUpper();
        QString error;
        bool saved = false;
        {
            FileSizeLimit full(Room);
            saved = files::writeFileAtomically(path, data, &error);
        }
        const bool fits = size <= qsizetype(Room);
        EXPECT_EQ(saved, fits) << size;
        EXPECT_EQ(files::readFile(path).data, fits ? data : old) << size;
        EXPECT_EQ(error, fits ? QString() : QString("file too large")) << size;
        EXPECT_EQ(othersIn(dir.path(), {"options.cfg"}), QStringList()) << size;
    }
}

// Each step of a save on a full disk: the first write, a later one, the flush to the disk and
// the close. The save fails with the reason and the old file stays whole.
TEST(Files, ASaveOnAFullDiskFailsAtEveryStepAndKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("run.qpx");
    const QByteArray old = pattern(17012);
    const struct {
        const char* name;
        FullAt at;
        size_t room;
    } steps[] = {{"first write", FullAt::FirstWrite, 0},
                 {"later write", FullAt::LaterWrite, 1000},
                 {"flush", FullAt::Sync, 0},
                 {"close", FullAt::Close, 0}};
    for (const auto& step : steps)
        for (const qsizetype size : SizeClasses) {
            // A save that fits in the room before the full disk, or writes nothing, succeeds.
            if ((size == 0 && step.at == FullAt::FirstWrite) ||
                (step.at == FullAt::LaterWrite && size_t(size) <= step.room))
                continue;
            ASSERT_TRUE(files::writeFileAtomically(path, old));
            QString error;
            EXPECT_FALSE(files::writeFileAtomically(path, pattern(size).toUpper(), &error,
                                                    FullDiskCalls(step.at, step.room)))
                << step.name << " " << size;
            EXPECT_EQ(error, "no space left on device") << step.name << " " << size;
            EXPECT_EQ(files::readFile(path).data, old) << step.name << " " << size;
            EXPECT_EQ(othersIn(dir.path(), {"run.qpx"}), QStringList()) << step.name << size;
        }
    EXPECT_EQ(files::writeFailureText(path, "no space left on device"),
              "run.qpx could not be written: no space left on device");
}

// A kill during a save leaves its complete temporary file beside the target; the next save of
// that target removes it. Files of other saves still running (locked), temporary files of other
// targets and the user's own files stay.
TEST(Files, TheNextSaveRemovesTheTemporaryFileOfAnInterruptedSave) {
    QTemporaryDir dir;
    const QString path = dir.filePath("line [1].prj");
    ASSERT_TRUE(files::writeFileAtomically(path, "old\r\n"));
    const QString prefix = files::saveTemporaryPrefix(path);
    EXPECT_EQ(prefix, ".line [1].prj.");
    const QString suffix = QString::fromLatin1(files::SaveTemporarySuffix);
    const QString stale = prefix + "Ab3xYz" + suffix;
    const QString running = prefix + "Qq9Rr8" + suffix;
    const QString otherTarget =
        files::saveTemporaryPrefix(dir.filePath("other.prj")) + "aaaaaa" + suffix;
    const QStringList userFiles = {"line [1].prj.backup", ".line [1].prj.Ab3xYz",
                                   "line [1].prj.AbCdEf"};
    for (const QString& name : QStringList{stale, running, otherTarget} + userFiles) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("complete contents of an earlier save\r\n");
    }
    const int held = ::open(QFile::encodeName(dir.filePath(running)).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    ASSERT_TRUE(files::writeFileAtomically(path, "new\r\n"));
    EXPECT_EQ(files::readFile(path).data, QByteArray("new\r\n"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(stale)));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(running)));
    EXPECT_EQ(othersIn(dir.path(), QStringList{"line [1].prj", running, otherTarget} + userFiles),
              QStringList());
    ::close(held);
}

// A named pipe with no writer once blocked the reader in open() for ever.
TEST(Files, APathThatIsNotAFileIsNeverOpenedForReading) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath("run.qpx");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    auto read = std::async(std::launch::async, [&] { return files::readFile(pipe); });
    if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Let the blocked reader go before failing.
        const int w = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
        ::close(w);
        FAIL() << "the read waited for a writer of the pipe";
    }
    const files::ReadResult r = read.get();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.notAFile);
    EXPECT_EQ(r.error, QDir::toNativeSeparators(pipe) + " is a named pipe, not a file");
    EXPECT_EQ(files::kindOfNonFile(pipe), "a named pipe");

    const files::ReadResult folder = files::readFile(dir.path());
    EXPECT_TRUE(folder.notAFile);
    EXPECT_TRUE(folder.error.endsWith(" is a folder, not a file"));
    const files::ReadResult device = files::readFile("/dev/null");
    EXPECT_TRUE(device.notAFile);
    EXPECT_EQ(device.error, "/dev/null is a device, not a file");
    EXPECT_FALSE(files::readFile(dir.filePath("missing.qpx")).notAFile);
    EXPECT_EQ(files::kindOfNonFile(dir.filePath("missing.qpx")), QString());
}

namespace {
// The save's system calls, each as the system makes it, except as a test plans: the flush of the
// file or of its folder failing with a given error, a second save of the same target made while
// the first writes, and what the folder's flush saw.
struct SavePlan {
    int lockError = 0; // every lock fails with it, as on a file system without locks
    int fileSyncError = 0;
    int folderSyncError = 0;
    QString saveMeanwhile;  // a save of this path runs within the first write
    QString saveBeforeLock; // ... after the temporary file is made, before the save holds it
    QString saveAfterClose; // ... after the temporary file is closed, before the rename
    bool savedMeanwhile = false;
    struct stat folderSynced {};
    int folderSyncs = 0;
    QString target;
    QByteArray targetAtFolderSync;
} plan;

void saveMeanwhile(QString& path) {
    if (!path.isEmpty()) {
        const QString other = std::exchange(path, QString());
        plan.savedMeanwhile = files::writeFileAtomically(other, "saved meanwhile");
    }
}
ssize_t plannedWrite(int fd, const void* data, size_t size) {
    saveMeanwhile(plan.saveMeanwhile);
    return ::write(fd, data, size);
}
int plannedLock(int fd, int op) {
    saveMeanwhile(plan.saveBeforeLock);
    if (plan.lockError) {
        errno = plan.lockError;
        return -1;
    }
    return ::flock(fd, op);
}
int plannedClose(int fd) {
    const int closed = ::close(fd);
    saveMeanwhile(plan.saveAfterClose);
    return closed;
}
int plannedSync(int fd) {
    if (plan.fileSyncError) {
        errno = plan.fileSyncError;
        return -1;
    }
    return ::fdatasync(fd);
}
int plannedFolderSync(int fd) {
    ++plan.folderSyncs;
    ::fstat(fd, &plan.folderSynced);
    plan.targetAtFolderSync = files::readFile(plan.target).data;
    if (plan.folderSyncError) {
        errno = plan.folderSyncError;
        return -1;
    }
    return ::fsync(fd);
}
files::SaveCalls plannedCalls(const SavePlan& p) {
    plan = p;
    return {plannedWrite, plannedSync, plannedClose, plannedFolderSync, plannedLock};
}
} // namespace

// After the rename the folder once stayed unflushed, so a power cut right after a save could
// bring the old file back. The folder is flushed once the new name is in it.
TEST(Files, TheFolderIsFlushedToTheDiskAfterTheRename) {
    QTemporaryDir dir;
    const QString path = dir.filePath("options.cfg");
    ASSERT_TRUE(files::writeFileAtomically(path, "old"));
    SavePlan p;
    p.target = path;
    ASSERT_TRUE(files::writeFileAtomically(path, "new", nullptr, plannedCalls(p)));
    EXPECT_EQ(plan.folderSyncs, 1);
    struct stat folder {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.path()).constData(), &folder), 0);
    EXPECT_EQ(plan.folderSynced.st_ino, folder.st_ino);
    EXPECT_EQ(plan.folderSynced.st_dev, folder.st_dev);
    EXPECT_EQ(plan.targetAtFolderSync, QByteArray("new"));
}

// A file system that cannot flush a file or a folder says so with EINVAL: the save goes on and
// succeeds. A flush that fails otherwise fails the save with the reason; a failed flush of the
// folder comes after the rename, so the new contents are there, but may not survive a power cut.
TEST(Files, AFileSystemThatCannotFlushStillSaves) {
    const struct {
        const char* name;
        int fileSyncError;
        int folderSyncError;
        bool saved;
        QByteArray after;
        const char* error;
    } cases[] = {
        {"the file cannot be flushed", EINVAL, 0, true, "new", ""},
        {"the folder cannot be flushed", 0, EINVAL, true, "new", ""},
        {"neither can be flushed", EINVAL, EINVAL, true, "new", ""},
        {"the file's flush fails", EIO, 0, false, "old", "input/output error"},
        {"the folder's flush fails", 0, EIO, false, "new", "input/output error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("run.qpx");
        ASSERT_TRUE(files::writeFileAtomically(path, "old"));
        SavePlan p;
        p.target = path;
        p.fileSyncError = c.fileSyncError;
        p.folderSyncError = c.folderSyncError;
        QString error;
        EXPECT_EQ(files::writeFileAtomically(path, "new", &error, plannedCalls(p)), c.saved);
        EXPECT_EQ(error, QString::fromLatin1(c.error));
        EXPECT_EQ(files::readFile(path).data, c.after);
        EXPECT_EQ(othersIn(dir.path(), {"run.qpx"}), QStringList());
    }
}

// A file system without locks (a network share without its lock service) refuses every lock,
// with "no locks available". A save once took that for another save's hold on its temporary file,
// made another, and failed after a hundred: nothing could be saved there. It saves without the
// hold, and leaves nothing beside the file.
TEST(Files, AFileSystemWithoutLocksStillSaves) {
    QTemporaryDir dir;
    const QString path = dir.filePath("run.qpx");
    ASSERT_TRUE(files::writeFileAtomically(path, "old"));
    SavePlan p;
    p.target = path;
    p.lockError = ENOLCK;
    QString error;
    EXPECT_TRUE(files::writeFileAtomically(path, "new", &error, plannedCalls(p)))
        << error.toStdString();
    EXPECT_EQ(files::readFile(path).data, QByteArray("new"));
    EXPECT_EQ(othersIn(dir.path(), {"run.qpx"}), QStringList());
}

namespace {
int openDescriptors() {
    return int(QDir("/proc/self/fd")
                   .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                   .size());
}
} // namespace

// A save holds its temporary file through a second descriptor until the rename. That descriptor
// was once left open after every save, one more each time, until the program, which saves its
// settings and runs for days, could open no file at all. Saves that succeed and saves that fail
// alike leave no descriptor open.
TEST(Files, SavesLeaveNoDescriptorOpen) {
    QTemporaryDir dir;
    const QString path = dir.filePath("options.cfg");
    const QByteArray record = pattern(1772);
    ASSERT_TRUE(files::writeFileAtomically(path, record)); // whatever a first save sets up
    const struct {
        const char* name;
        files::SaveCalls calls;
        bool saved;
    } cases[] = {{"saved", files::systemSaveCalls(), true},
                 {"full at the first write", FullDiskCalls(FullAt::FirstWrite, 0), false},
                 {"full at the close", FullDiskCalls(FullAt::Close, 0), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = openDescriptors();
        constexpr int Saves = 50;
        int saved = 0;
        for (int i = 0; i < Saves; ++i)
            saved += files::writeFileAtomically(path, record, nullptr, c.calls) ? 1 : 0;
        EXPECT_EQ(saved, c.saved ? Saves : 0);
        EXPECT_EQ(openDescriptors(), before);
    }
    EXPECT_EQ(othersIn(dir.path(), {"options.cfg"}), QStringList());
}

// Two saves of one file at once (two windows, two copies of the program in a shared folder): a
// save sweeps only the temporary files no save holds; had it taken the other's, that save would
// have failed at its rename. The sweep of one once took the other's temporary file in the moment
// between its making and its lock, or between its close and its rename, while nobody held it,
// and removed it; that save then failed with "no such file or directory". The other save runs at
// each of those moments, and while the first writes. The first save's rename comes last.
TEST(Files, AnotherSavesSweepNeverFailsASave) {
    const struct {
        const char* name;
        QString SavePlan::*moment;
    } cases[] = {{"between the making and the lock", &SavePlan::saveBeforeLock},
                 {"while the first writes", &SavePlan::saveMeanwhile},
                 {"between the close and the rename", &SavePlan::saveAfterClose}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("line.prj");
        ASSERT_TRUE(files::writeFileAtomically(path, "old"));
        SavePlan p;
        p.target = path;
        p.*c.moment = path;
        QString error;
        EXPECT_TRUE(files::writeFileAtomically(path, "saved first", &error, plannedCalls(p)))
            << error.toStdString();
        EXPECT_TRUE(plan.savedMeanwhile);
        EXPECT_EQ(files::readFile(path).data, QByteArray("saved first"));
        EXPECT_EQ(othersIn(dir.path(), {"line.prj"}), QStringList());
    }
}

// Four writers save one file over and over at once, each through descriptors of its own, as
// copies of the program do: every save succeeds, the file holds one writer's whole contents, and
// no temporary file is left.
TEST(Files, FourWritersOfOneFileAllSave) {
    QTemporaryDir dir;
    const QString path = dir.filePath("options.cfg");
    constexpr int Writers = 4;
    constexpr int Saves = 500;
    std::vector<QByteArray> contents;
    for (int w = 0; w < Writers; ++w)
        contents.push_back(pattern(1772 + w));
    std::atomic<int> failed{0};
    std::mutex firstErrorLock;
    QString firstError;
    std::vector<std::thread> writers;
    for (int w = 0; w < Writers; ++w)
        writers.emplace_back([&, w] {
            for (int i = 0; i < Saves; ++i) {
                QString error;
                if (!files::writeFileAtomically(path, contents[size_t(w)], &error)) {
                    const std::lock_guard<std::mutex> hold(firstErrorLock);
                    if (failed++ == 0)
                        firstError = error;
                }
            }
        });
    for (std::thread& t : writers)
        t.join();
    EXPECT_EQ(failed.load(), 0) << firstError.toStdString();
    const QByteArray after = files::readFile(path).data;
    EXPECT_NE(std::find(contents.begin(), contents.end(), after), contents.end());
    EXPECT_EQ(othersIn(dir.path(), {"options.cfg"}), QStringList());
}

// A save onto a link that is part of a loop (loop1 -> loop2 -> loop1) once replaced loop1 with a
// plain file and reported success. A link that leads nowhere a file can be written is refused
// with the reason, and stays as it was.
TEST(Files, ASaveRefusesALinkThatLeadsNowhereItCanWrite) {
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::link(dir.filePath("loop2"), dir.filePath("loop1")));
    ASSERT_TRUE(QFile::link(dir.filePath("loop1"), dir.filePath("loop2")));
    ASSERT_TRUE(QFile::link(dir.filePath("gone/run.qpx"), dir.filePath("into-a-missing-folder")));
    ASSERT_TRUE(files::writeFileAtomically(dir.filePath("plain"), "a file"));
    ASSERT_TRUE(QFile::link(dir.filePath("plain/run.qpx"), dir.filePath("through-a-file")));
    const struct {
        const char* link;
        const char* leadsTo;
        const char* error;
    } cases[] = {{"loop1", "loop2", "it is a symbolic link that leads round in a loop"},
                 {"loop2", "loop1", "it is a symbolic link that leads round in a loop"},
                 {"into-a-missing-folder", "gone/run.qpx", "no such file or directory"},
                 {"through-a-file", "plain/run.qpx", "not a directory"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        QString error;
        EXPECT_FALSE(files::writeFileAtomically(dir.filePath(c.link), "data", &error));
        EXPECT_EQ(error, QString::fromLatin1(c.error));
        EXPECT_EQ(QFileInfo(dir.filePath(c.link)).symLinkTarget(), dir.filePath(c.leadsTo));
    }
    EXPECT_EQ(othersIn(dir.path(),
                       {"loop1", "loop2", "into-a-missing-folder", "plain", "through-a-file"}),
              QStringList());
    EXPECT_EQ(files::readFile(dir.filePath("plain")).data, QByteArray("a file"));
}

// A save never replaces a pipe, a device or a folder by a plain file; it writes through a
// symbolic link to the file it names and keeps that file's permissions.
TEST(Files, ASaveWritesWhereALinkLeadsAndRefusesWhatIsNotAFile) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe.qpx");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QString error;
    EXPECT_FALSE(files::writeFileAtomically(pipe, "data", &error));
    EXPECT_EQ(error, "it is a named pipe, not a file");
    EXPECT_EQ(files::kindOfNonFile(pipe), "a named pipe");

    QDir(dir.path()).mkdir("real");
    const QString real = dir.filePath("real/settings.cfg");
    ASSERT_TRUE(files::writeFileAtomically(real, "old"));
    ASSERT_TRUE(QFile::setPermissions(real, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(QFile::link(real, dir.filePath("link.cfg")));
    ASSERT_TRUE(files::writeFileAtomically(dir.filePath("link.cfg"), "new"));
    EXPECT_TRUE(QFileInfo(dir.filePath("link.cfg")).isSymLink());
    EXPECT_EQ(files::readFile(real).data, QByteArray("new"));
    EXPECT_EQ(QFile::permissions(real), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadUser | QFileDevice::WriteUser);
}

// Two paths name one file by whichever names lead to it: another spelling of the path, a
// symbolic link, a hard link (which names the file as its first name does, but leads nowhere
// else). A hard link was once taken for another file.
TEST(Files, TwoNamesOfOneFileAreTheSameFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath("run.qpx");
    const QString other = dir.filePath("other.qpx");
    ASSERT_TRUE(files::writeFileAtomically(file, "a run"));
    ASSERT_TRUE(files::writeFileAtomically(other, "a run"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("sub")));
    ASSERT_TRUE(QFile::link(file, dir.filePath("symbolic.qpx")));
    ASSERT_EQ(::link(QFile::encodeName(file).constData(),
                     QFile::encodeName(dir.filePath("hard.qpx")).constData()),
              0);
    const struct {
        const char* name;
        QString b;
        bool same;
    } cases[] = {
        {"the path itself", file, true},
        {"another spelling", dir.filePath("sub/../run.qpx"), true},
        {"a symbolic link", dir.filePath("symbolic.qpx"), true},
        {"a hard link", dir.filePath("hard.qpx"), true},
        {"another file of the same bytes", other, false},
        {"a name not there", dir.filePath("gone.qpx"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(files::sameFile(file, c.b), c.same) << c.name;
        EXPECT_EQ(files::sameFile(c.b, file), c.same) << c.name;
    }
    EXPECT_TRUE(files::sameFile(dir.filePath("gone.qpx"), dir.filePath("sub/../gone.qpx")));
}

// A save that replaces what it read once replaced whatever was there at its rename: another
// program's run renamed over the file after the read was written over, or its header took what
// was typed for the run read. A guarded save looks at the file again right before the replace
// and replaces only the file it was told of: another file under the name, one written in place
// since, one removed, or one made where none was are left as they are, and it says why.
TEST(Files, AGuardedSaveReplacesOnlyTheFileItRead) {
    const QByteArray read("the run read");
    const QByteArray other("another program's run");
    const struct {
        const char* name;
        bool thereWhenRead;
        std::function<void(const QString&)> meanwhile; // before the save starts
        bool renameAtReplace;                          // another program's rename at the end
        bool saved;
        std::optional<QByteArray> after; // nothing: no file there
    } cases[] = {
        {"nothing changed", true, {}, false, true, QByteArray("new")},
        {"nothing was there and nothing is", false, {}, false, true, QByteArray("new")},
        {"another file renamed over it before the replace", true, {}, true, false, other},
        {"written in place since",
         true,
         [&](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
             f.write("!");
         },
         false, false, read + "!"},
        {"removed since", true, [](const QString& p) { QFile::remove(p); }, false, false,
         std::nullopt},
        {"made where none was", false,
         [&](const QString& p) { ASSERT_TRUE(files::writeFileAtomically(p, other)); }, false,
         false, other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("run.qpx");
        if (c.thereWhenRead)
            ASSERT_TRUE(files::writeFileAtomically(path, read));
        const files::ReadResult r = files::readFile(path);
        ASSERT_EQ(r.ok, c.thereWhenRead);
        files::ReplaceOnly only{c.thereWhenRead ? r.identity : files::FileIdentity{}};
        EXPECT_EQ(only.file, files::identityOf(path));
        if (c.meanwhile)
            c.meanwhile(path);
        const files::SaveCalls calls =
            c.renameAtReplace ? OtherWriterAtReplace(path, other) : files::systemSaveCalls();
        QString error;
        EXPECT_EQ(files::writeFileAtomically(path, "new", &error, calls, &only), c.saved);
        EXPECT_EQ(only.changed, !c.saved);
        EXPECT_EQ(error, c.saved ? QString() : files::changedSinceReadText());
        if (c.after)
            EXPECT_EQ(files::readFile(path).data, *c.after);
        else
            EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_EQ(othersIn(dir.path(), {"run.qpx"}), QStringList());
    }
}
