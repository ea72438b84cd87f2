#include "platform/files.h"
#include "platform/single_instance.h"
#include "support/full_disk.h"
#include "support/named_pipe.h"
#include "support/patience.h"
#include "support/scripted_dialogs.h"
#include "support/unprivileged.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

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

TEST(SingleInstance, SecondLockIsRefused) {
    QTemporaryDir dir;
    SingleInstance a(dir.filePath("lock"));
    SingleInstance b(dir.filePath("lock"));
    EXPECT_TRUE(a.acquire());
    EXPECT_FALSE(b.acquire());
}

// A lock that could not be made for another reason than a running copy (an unwritable runtime
// folder) once ended the start silently with status 0, as if another copy ran.
TEST(SingleInstance, ALockThatCannotBeMadeIsReportedAndTheStartFails) {
    QTemporaryDir dir;
    QFile notAFolder(dir.filePath("runtime"));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    const QString path = dir.filePath("runtime/tavo-ruroderu.lock");

    SingleInstance broken(path);
    ScriptedDialogService dialogs;
    EXPECT_EQ(ClaimProgramLock(broken, dialogs), std::optional<int>(1));
    const auto m = dialogs.messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_TRUE(m[0].text.startsWith("Tavo Ruroderu cannot start !\n"));
    EXPECT_TRUE(m[0].text.contains(QDir::toNativeSeparators(path)));
    EXPECT_FALSE(broken.failure().isEmpty());
    EXPECT_TRUE(m[0].text.endsWith(broken.failure()));
    EXPECT_EQ(m[0].icon, dlg::Icon::Critical);

    // A running copy: end quietly; no lock held by anyone: go on.
    SingleInstance first(dir.filePath("lock"));
    ScriptedDialogService quiet;
    EXPECT_EQ(ClaimProgramLock(first, quiet), std::nullopt);
    SingleInstance second(dir.filePath("lock"));
    EXPECT_EQ(second.claim(), SingleInstance::Claim::HeldByAnotherCopy);
    EXPECT_EQ(ClaimProgramLock(second, quiet), std::optional<int>(0));
    EXPECT_TRUE(quiet.messages().empty());
}

TEST(SingleInstance, SecondProgramCopyEndsWithoutAWindow) {
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    SingleInstance first; // stands for the copy already running
    ASSERT_TRUE(first.acquire());

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    second.start(RURODERU_EXE, {});
    ASSERT_TRUE(second.waitForStarted(patience::kWaitMs));
    // A copy that got past the lock would open the graph window and run until closed: ending by
    // itself shows that it stopped at the lock.
    EXPECT_TRUE(second.waitForFinished(patience::kWaitMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    if (second.state() != QProcess::NotRunning) {
        second.kill();
        second.waitForFinished();
    }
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
    int fileSyncError = 0;
    int folderSyncError = 0;
    QString saveMeanwhile; // a save of this path runs within the first write
    bool savedMeanwhile = false;
    struct stat folderSynced {};
    int folderSyncs = 0;
    QString target;
    QByteArray targetAtFolderSync;
} plan;

ssize_t plannedWrite(int fd, const void* data, size_t size) {
    if (!plan.saveMeanwhile.isEmpty()) {
        const QString other = std::exchange(plan.saveMeanwhile, QString());
        plan.savedMeanwhile = files::writeFileAtomically(other, "saved meanwhile");
    }
    return ::write(fd, data, size);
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
    return {plannedWrite, plannedSync, ::close, plannedFolderSync};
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

// A save holds its temporary file while it writes; a second save of the same file meanwhile
// (another window, another copy of the program) sweeps only the files no save holds. Had it taken
// the first save's file, that save would have failed at its rename.
TEST(Files, ASecondSaveMeanwhileLeavesTheTemporaryFileOfTheFirst) {
    QTemporaryDir dir;
    const QString path = dir.filePath("line.prj");
    ASSERT_TRUE(files::writeFileAtomically(path, "old"));
    SavePlan p;
    p.target = path;
    p.saveMeanwhile = path;
    QString error;
    EXPECT_TRUE(files::writeFileAtomically(path, "saved first", &error, plannedCalls(p)))
        << error.toStdString();
    EXPECT_TRUE(plan.savedMeanwhile);
    // The first save's rename comes last.
    EXPECT_EQ(files::readFile(path).data, QByteArray("saved first"));
    EXPECT_EQ(othersIn(dir.path(), {"line.prj"}), QStringList());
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

// A lock file left empty by a kill between making and writing it (or damaged into something that
// names no owner) once stopped every later start with status 0 and no window. Nobody holds it,
// so it is taken over; one that a running copy holds (with flock) still refuses the start.
TEST(SingleInstance, ALockWhoseOwnerCannotBeReadIsTakenOverUnlessItIsHeld) {
    for (const QByteArray& content : {QByteArray(), QByteArray("\x01garbage\nno pid here\n")}) {
        QTemporaryDir dir;
        const QString path = dir.filePath("tavo-ruroderu.lock");
        {
            QFile left(path);
            ASSERT_TRUE(left.open(QIODevice::WriteOnly));
            left.write(content);
        }
        // Held, as by a copy that has made the file and not yet written its name into it.
        const int holder = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        ASSERT_GE(holder, 0);
        ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
        SingleInstance starting(path);
        EXPECT_EQ(starting.claim(), SingleInstance::Claim::HeldByAnotherCopy);
        EXPECT_TRUE(starting.failure().isEmpty());
        ::close(holder);

        // Left over: taken over, and the lock names this process now.
        EXPECT_EQ(starting.claim(), SingleInstance::Claim::Acquired);
        qint64 pid = 0;
        QString host, app;
        ASSERT_TRUE(QLockFile(path).getLockInfo(&pid, &host, &app));
        EXPECT_EQ(pid, QCoreApplication::applicationPid());
        SingleInstance second(path);
        EXPECT_EQ(second.claim(), SingleInstance::Claim::HeldByAnotherCopy);
    }

    // A lock "file" that is a folder cannot be taken over: the start says why and fails.
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("tavo-ruroderu.lock");
    SingleInstance blocked(dir.filePath("tavo-ruroderu.lock"));
    ScriptedDialogService dialogs;
    EXPECT_EQ(ClaimProgramLock(blocked, dialogs), std::optional<int>(1));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].text.endsWith("The lock file is not a file; remove it."));
}

// A named pipe at the lock file's path once hung the start inside the lock's open, waiting for a
// writer that never came, before any window and deaf to SIGTERM. Nothing but a plain file is
// opened: the start says what is wrong and fails at once, also for a link that leads to a pipe.
TEST(SingleInstance, ALockPathThatIsNoPlainFileIsNeverOpenedAndTheStartSaysWhy) {
    for (const bool throughLink : {false, true}) {
        SCOPED_TRACE(throughLink ? "a link to a named pipe" : "a named pipe");
        QTemporaryDir dir;
        const QString path = dir.filePath("tavo-ruroderu.lock");
        NamedPipe pipe(throughLink ? dir.filePath("pipe") : path);
        ASSERT_TRUE(pipe.made());
        if (throughLink) {
            ASSERT_TRUE(QFile::link(dir.filePath("pipe"), path));
        }
        SingleInstance starting(path);
        ScriptedDialogService dialogs;
        EXPECT_EQ(ClaimProgramLock(starting, dialogs), std::optional<int>(1));
        EXPECT_FALSE(pipe.readerWaited()) << "the lock waited in open() for the pipe's writer";
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_TRUE(dialogs.messages()[0].text.contains(QDir::toNativeSeparators(path)));
        EXPECT_TRUE(dialogs.messages()[0].text.endsWith("The lock file is not a file; remove it."));
    }
}

// A lock left behind (empty, or naming a copy that has ended) in a runtime folder that cannot be
// written once ended the start at once with status 0 and no word, as if another copy ran: its
// removal failed unseen. The start says why and fails; a lock a running copy holds there still
// ends it quietly, and in a folder that can be written the left lock is taken over.
TEST(SingleInstance, ALeftLockThatCannotBeRemovedIsReportedAndTheStartFails) {
    // What a copy that has ended leaves: its own lock contents, naming a process that is gone.
    QByteArray ended;
    {
        QTemporaryDir scratch;
        QLockFile model(scratch.filePath("model.lock"));
        ASSERT_TRUE(model.tryLock(0));
        QFile written(scratch.filePath("model.lock"));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        ended = written.readAll();
        const pid_t gone = ::fork();
        if (gone == 0)
            ::_exit(0);
        ASSERT_GT(gone, 0);
        ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
        ended.replace(0, ended.indexOf('\n'), QByteArray::number(gone));
    }
    const struct {
        const char* name;
        QByteArray content;
        bool held;
    } cases[] = {{"empty", QByteArray(), false},
                 {"of a copy that has ended", ended, false},
                 {"held by a running copy", QByteArray(), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // The start may run as another user (see RunUnprivileged): it must reach the folder.
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) |
                                                          QFileDevice::ExeOther |
                                                          QFileDevice::ReadOther));
        const QString runtime = dir.filePath("runtime");
        ASSERT_TRUE(QDir().mkdir(runtime));
        const QString path = QDir(runtime).filePath("tavo-ruroderu.lock");
        std::unique_ptr<SingleInstance> running;
        if (c.held) {
            running = std::make_unique<SingleInstance>(path);
            ASSERT_TRUE(running->acquire());
        } else {
            QFile left(path);
            ASSERT_TRUE(left.open(QIODevice::WriteOnly));
            left.write(c.content);
        }
        const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                              QFileDevice::ReadOther | QFileDevice::ExeOther;
        ASSERT_TRUE(QFile::setPermissions(runtime, readOnly));
        const std::optional<QByteArray> outcome = RunUnprivileged([&] {
            SingleInstance starting(path);
            ScriptedDialogService dialogs;
            const std::optional<int> code = ClaimProgramLock(starting, dialogs);
            QByteArray said = QByteArray::number(code.value_or(-1));
            for (const dlg::Message& m : dialogs.messages())
                said += '\n' + m.text.toUtf8();
            return said;
        });
        ASSERT_TRUE(outcome.has_value());
        if (c.held) {
            EXPECT_EQ(*outcome, "0");
        } else {
            const QString said = QString::fromUtf8(*outcome);
            EXPECT_TRUE(said.startsWith("1\nTavo Ruroderu cannot start !\n")) << said.toStdString();
            EXPECT_TRUE(said.contains(QDir::toNativeSeparators(path)));
            EXPECT_TRUE(said.endsWith("A copy of the program that has ended left it behind, and "
                                      "it cannot be removed: permission denied."))
                << said.toStdString();
            EXPECT_TRUE(QFileInfo::exists(path));
        }

        ASSERT_TRUE(QFile::setPermissions(runtime, readOnly | QFileDevice::WriteOwner));
        if (!c.held) {
            SingleInstance starting(path);
            EXPECT_EQ(starting.claim(), SingleInstance::Claim::Acquired);
        }
    }
}

// The program itself starts over an empty lock file left by a killed copy: it takes the lock
// (its own number is written into it) and runs until it is told to end.
TEST(SingleInstance, TheProgramStartsOverAnEmptyLockLeftByAKilledCopy) {
    QTemporaryDir folder, runtime;
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString exe = QDir(folder.path()).filePath("tavo-ruroderu");
    ASSERT_TRUE(QFile::copy(RURODERU_EXE, exe));
    const QString lock = QDir(runtime.path()).filePath("tavo-ruroderu.lock");
    {
        QFile empty(lock);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(exe, {});
    ASSERT_TRUE(program.waitForStarted(patience::kWaitMs));
    qint64 owner = 0;
    QString host, app;
    patience::WaitUntil([&] {
        return program.state() != QProcess::Running ||
               (QLockFile(lock).getLockInfo(&owner, &host, &app) && owner == program.processId());
    });
    EXPECT_EQ(program.state(), QProcess::Running) << "the start stopped at the left-over lock";
    EXPECT_EQ(owner, program.processId());
    if (program.state() == QProcess::Running) {
        ::kill(pid_t(program.processId()), SIGTERM);
        EXPECT_TRUE(program.waitForFinished(patience::kWaitMs));
    }
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
    }
}
