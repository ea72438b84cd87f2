// The single-copy lock: a second copy refused, a lock left behind taken over, and a lock that
// cannot be made said so.

#include "platform/single_instance.h"
#include "support/full_disk.h"
#include "support/named_pipe.h"
#include "support/patience.h"
#include "support/scripted_dialogs.h"
#include "support/short_temporary_dir.h"
#include "support/unprivileged.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
// What a copy of the program writes into its lock file, naming `pid` on `host` instead of this
// process on this host. A lock of another host also names another machine and boot.
QByteArray lockContents(qint64 pid, const QString& host) {
    QTemporaryDir scratch;
    QLockFile model(scratch.filePath("model.lock"));
    if (!model.tryLock(0))
        return {};
    QFile written(scratch.filePath("model.lock"));
    if (!written.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = written.readAll().split('\n');
    if (lines.size() < 3)
        return {};
    lines[0] = QByteArray::number(pid);
    lines[2] = host.toUtf8();
    if (host != QSysInfo::machineHostName())
        for (qsizetype i = 3; i < lines.size(); ++i)
            for (char& c : lines[i])
                if (std::isxdigit(uchar(c)))
                    c = c == '0' ? '1' : '0';
    return lines.join('\n');
}

// Starts the program at `exe` on the offscreen platform, with `runtime` for its lock.
bool startProgram(QProcess& program, const QString& exe, const QString& runtime) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(exe, {});
    return program.waitForStarted(patience::kWaitMs);
}

// A process number no process has: a child that has ended and been reaped.
pid_t endedProcess() {
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    if (gone > 0)
        ::waitpid(gone, nullptr, 0);
    return gone;
}

// A runtime folder that anybody may write, inside a folder anybody may pass.
struct OpenRuntime {
    ReachableTemporaryDir dir;
    QString runtime = dir.filePath("runtime");
    QString lock = QDir(runtime).filePath("tavo-ruroderu.lock");
    bool make() {
        return QDir().mkdir(runtime) && ::chmod(QFile::encodeName(runtime).constData(), 0777) == 0;
    }
    bool leave(const QByteArray& contents) {
        QFile left(lock);
        return left.open(QIODevice::WriteOnly) && left.write(contents) == contents.size();
    }
    QByteArray now() const {
        QFile f(lock);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no file)");
    }
};

// What a start says on its error output.
struct ErrorOutput {
    std::FILE* file = std::tmpfile();
    ~ErrorOutput() {
        if (file)
            std::fclose(file);
    }
    QString text() const {
        QByteArray said;
        if (!file)
            return "(no error output)";
        std::fflush(file);
        std::rewind(file);
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            said.append(buffer, qsizetype(n));
        return QString::fromLocal8Bit(said);
    }
};

// A lock file with the lines of `contents` from the fifth (the start of the host it was made in)
// changed into another start's.
QByteArray madeInAnotherStart(QByteArray contents) {
    QList<QByteArray> lines = contents.split('\n');
    if (lines.size() < 5 || lines[4].isEmpty())
        return {};
    for (char& c : lines[4])
        if (std::isxdigit(uchar(c)))
            c = c == '0' ? '1' : '0';
    return lines.join('\n');
}
} // namespace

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
    ErrorOutput errors;
    EXPECT_EQ(ClaimProgramLock(broken, dialogs, errors.file), std::optional<int>(1));
    const auto m = dialogs.messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_TRUE(m[0].text.startsWith("Tavo Ruroderu cannot start !\n"));
    EXPECT_TRUE(m[0].text.contains(QDir::toNativeSeparators(path)));
    EXPECT_FALSE(broken.failure().isEmpty());
    EXPECT_TRUE(m[0].text.endsWith(broken.failure()));
    EXPECT_EQ(m[0].icon, dlg::Icon::Critical);
    EXPECT_EQ(errors.text(), m[0].text + "\n");

    // A running copy: end quietly; no lock held by anyone: go on.
    SingleInstance first(dir.filePath("lock"));
    ScriptedDialogService quiet;
    EXPECT_EQ(ClaimProgramLock(first, quiet), std::nullopt);
    SingleInstance second(dir.filePath("lock"));
    EXPECT_EQ(second.claim(), SingleInstance::Claim::HeldByAnotherCopy);
    ErrorOutput nothing;
    EXPECT_EQ(ClaimProgramLock(second, quiet, nothing.file), std::optional<int>(0));
    EXPECT_TRUE(quiet.messages().empty());
    EXPECT_EQ(nothing.text(), QString());
}

TEST(SingleInstance, SecondProgramCopyEndsWithoutAWindow) {
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The copy started below finds its lock in the runtime folder it is given; this process's
    // own environment is left alone, as later tests in it read it.
    SingleInstance first(QDir(runtime.path()).filePath("tavo-ruroderu.lock")); // the running copy
    ASSERT_TRUE(first.acquire());

    QProcess second;
    ASSERT_TRUE(startProgram(second, RURODERU_EXE, runtime.path()));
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
    EXPECT_EQ(ClaimProgramLock(blocked, dialogs, nullptr), std::optional<int>(1));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].text.endsWith(
        "It is a folder, not a file !\nRemove it, and the program can start."));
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
        EXPECT_EQ(ClaimProgramLock(starting, dialogs, nullptr), std::optional<int>(1));
        EXPECT_FALSE(pipe.readerWaited()) << "the lock waited in open() for the pipe's writer";
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_TRUE(dialogs.messages()[0].text.contains(QDir::toNativeSeparators(path)));
        EXPECT_TRUE(dialogs.messages()[0].text.endsWith(
            throughLink
                ? "It is a symbolic link to " + QDir::toNativeSeparators(dir.filePath("pipe")) +
                      ", not a file !\nRemove it, and the program can start."
                : QString("It is a named pipe, not a file !\nRemove it, and the program "
                          "can start.")))
            << dialogs.messages()[0].text.toStdString();
    }
}

// A lock left behind (empty, or naming a copy that has ended) in a runtime folder that cannot be
// written once ended the start at once with status 0 and no word, as if another copy ran: its
// removal failed unseen. The start says why and fails; a lock a running copy holds there still
// ends it quietly, and in a folder that can be written the left lock is taken over.
TEST(SingleInstance, ALeftLockThatCannotBeRemovedIsReportedAndTheStartFails) {
    // What a copy that has ended leaves: its own lock contents, naming a process that is gone.
    const QByteArray ended = lockContents(endedProcess(), QSysInfo::machineHostName());
    ASSERT_FALSE(ended.isEmpty());
    const struct {
        const char* name;
        QByteArray content;
        bool held;
    } cases[] = {{"empty", QByteArray(), false},
                 {"of a copy that has ended", ended, false},
                 {"held by a running copy", QByteArray(), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The start may run as another user (see RunUnprivileged): it must reach the folder.
        ReachableTemporaryDir dir;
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
            const std::optional<int> code = ClaimProgramLock(starting, dialogs, nullptr);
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
    ASSERT_TRUE(startProgram(program, exe, runtime.path()));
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

// A lock file names the copy that made it and its host. A copy on another host (a runtime folder
// on a network share) cannot be asked whether it still runs: its lock once was judged by the
// processes of this host, taken for left over when no process here had its number, and removed,
// so that two copies ran. Then it ended the start with status 0 and no word at all, also where no
// copy ran there any more (a lock made here before the host was renamed). The start names the
// host and the lock file and says how to free it, in a box and on the error output, fails, and
// leaves the lock as it is.
TEST(SingleInstance, ALockOfACopyOnAnotherHostIsHeldAndTheStartSaysWhereAndFails) {
    OpenRuntime r;
    ASSERT_TRUE(r.make());
    const QString elsewhere = QSysInfo::machineHostName() + QStringLiteral("-elsewhere");
    const QByteArray contents = lockContents(endedProcess(), elsewhere);
    ASSERT_FALSE(contents.isEmpty());
    ASSERT_TRUE(r.leave(contents));
    SingleInstance starting(r.lock);
    ScriptedDialogService dialogs;
    ErrorOutput errors;
    EXPECT_EQ(ClaimProgramLock(starting, dialogs, errors.file), std::optional<int>(1));
    EXPECT_EQ(starting.holderHost(), elsewhere);
    const QString said =
        "Tavo Ruroderu cannot start !\nA copy of the program on the host \"" + elsewhere +
        "\" holds its lock file:\n" + QDir::toNativeSeparators(r.lock) +
        "\nIf no copy runs there (a lock made here before this host was renamed names its old "
        "name), remove the lock file, and the program can start.";
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, said);
    EXPECT_EQ(dialogs.messages()[0].icon, dlg::Icon::Critical);
    EXPECT_EQ(errors.text(), said + "\n");
    EXPECT_EQ(r.now(), contents);

    // The program itself says so on its error output, keeps its box open until it is closed
    // (here by the end signal, as a logout closes it) and ends with a failure status.
    QTemporaryDir runtime;
    ASSERT_TRUE(QFile::setPermissions(
        runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QString lock = QDir(runtime.path()).filePath("tavo-ruroderu.lock");
    {
        QFile left(lock);
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        left.write(contents);
    }
    QProcess program;
    ASSERT_TRUE(startProgram(program, RURODERU_EXE, runtime.path()));
    QString error;
    const QString expected =
        QString(said).replace(QDir::toNativeSeparators(r.lock), QDir::toNativeSeparators(lock));
    EXPECT_TRUE(patience::WaitUntil([&] {
        error += QString::fromLocal8Bit(program.readAllStandardError());
        return error.contains(expected) || program.state() == QProcess::NotRunning;
    })) << error.toStdString();
    EXPECT_TRUE(error.contains(expected)) << error.toStdString();
    EXPECT_EQ(program.state(), QProcess::Running) << "the start ended before its box was closed";
    ::kill(pid_t(program.processId()), SIGTERM);
    EXPECT_TRUE(program.waitForFinished(patience::kWaitMs));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
    }
    QFile kept(lock);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), contents);

    // The same lock naming this host and a process that has ended is left over: taken over.
    ASSERT_TRUE(r.leave(lockContents(endedProcess(), QSysInfo::machineHostName())));
    SingleInstance again(r.lock);
    EXPECT_EQ(again.claim(), SingleInstance::Claim::Acquired);
}

// A lock naming a process of this host that runs as another user is a running copy's, whether or
// not its program can be looked into: kill() answers "operation not permitted", not "no such
// process". It was once taken for the lock of an ended copy, as the owner's program could not be
// read, and removed wherever the folder let the start remove it (its own runtime folder), so that
// two copies ran. The start is refused quietly and the lock stays, for root as for any user.
TEST(SingleInstance, ALockOfAnotherUsersRunningCopyIsHeld) {
    OpenRuntime r;
    ASSERT_TRUE(r.make());
    // Process 1 runs as root; the start runs as another user (nobody when the test is root),
    // who owns the runtime folder and the lock file in it, as a user owns their own.
    const QByteArray contents = lockContents(1, QSysInfo::machineHostName());
    ASSERT_FALSE(contents.isEmpty());
    ASSERT_TRUE(r.leave(contents));
    ASSERT_TRUE(GiveToTheUserOfTheWork(r.runtime));
    ASSERT_TRUE(GiveToTheUserOfTheWork(r.lock));
    ASSERT_TRUE(QFile::setPermissions(r.runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner));
    const std::optional<QByteArray> outcome = RunUnprivileged([&] {
        if (::kill(1, 0) == 0 || errno != EPERM)
            return QByteArray("process 1 is not another user's");
        SingleInstance starting(r.lock);
        ScriptedDialogService dialogs;
        QByteArray said =
            QByteArray::number(ClaimProgramLock(starting, dialogs, nullptr).value_or(-1));
        for (const dlg::Message& m : dialogs.messages())
            said += '\n' + m.text.toUtf8();
        return said;
    });
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(*outcome, "0");
    EXPECT_EQ(r.now(), contents);
}

// A lock made before this host last started names a process of that start, whatever runs under
// its number now (here process 1): it is left over and taken over.
TEST(SingleInstance, ALockMadeBeforeThisHostLastStartedIsTakenOver) {
    QTemporaryDir dir;
    const QString path = dir.filePath("tavo-ruroderu.lock");
    const QByteArray contents = madeInAnotherStart(lockContents(1, QSysInfo::machineHostName()));
    ASSERT_FALSE(contents.isEmpty());
    {
        QFile left(path);
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        left.write(contents);
    }
    SingleInstance starting(path);
    EXPECT_EQ(starting.claim(), SingleInstance::Claim::Acquired);
    qint64 pid = 0;
    QString host, app;
    ASSERT_TRUE(QLockFile(path).getLockInfo(&pid, &host, &app));
    EXPECT_EQ(pid, QCoreApplication::applicationPid());

    // The same lock made in this start is process 1's, which runs.
    const QString current = dir.filePath("current.lock");
    {
        QFile left(current);
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        left.write(lockContents(1, QSysInfo::machineHostName()));
    }
    SingleInstance second(current);
    EXPECT_EQ(second.claim(), SingleInstance::Claim::HeldByAnotherCopy);
}

// What stands at the lock file's path and is no plain file was once called only "not a file",
// and a symbolic link "too many levels of symbolic links" whether it led to a plain file or
// nowhere. The start names what is there, as File Open does, never opens it (a link is not
// followed: the program makes no link there, and one in a shared temporary folder may lead to
// anybody's file), fails, and leaves it as it was.
TEST(SingleInstance, WhatStandsAtTheLockPathIsNamed) {
    // A socket's path has room for about a hundred bytes, whatever the temporary folder is.
    ShortTemporaryDir dir;
    const QString plain = dir.filePath("plain");
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("someone's file\n");
    }
    struct Case {
        const char* name;
        std::function<bool(const QString&)> make;
        QString says;
    };
    const QString gone = dir.filePath("gone");
    const std::vector<Case> cases = {
        {"a folder", [](const QString& p) { return QDir().mkdir(p); }, "a folder"},
        {"a named pipe",
         [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; },
         "a named pipe"},
        {"a socket",
         [](const QString& p) {
             sockaddr_un a{};
             a.sun_family = AF_UNIX;
             const QByteArray name = QFile::encodeName(p);
             if (size_t(name.size()) >= sizeof a.sun_path)
                 return false;
             std::memcpy(a.sun_path, name.constData(), size_t(name.size()));
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
             ::close(fd);
             return bound;
         },
         "a socket"},
        {"a link to a plain file", [&](const QString& p) { return QFile::link(plain, p); },
         "a symbolic link to " + QDir::toNativeSeparators(plain)},
        {"a link that leads nowhere", [&](const QString& p) { return QFile::link(gone, p); },
         "a symbolic link to " + QDir::toNativeSeparators(gone)},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::number(++n));
        ASSERT_TRUE(c.make(path));
        SingleInstance starting(path);
        ScriptedDialogService dialogs;
        EXPECT_EQ(ClaimProgramLock(starting, dialogs, nullptr), std::optional<int>(1));
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(starting.failure(),
                  "It is " + c.says + ", not a file !\nRemove it, and the program can start.");
        EXPECT_TRUE(dialogs.messages()[0].text.endsWith(starting.failure()));
    }
    // Nothing was removed or written, the file a link led to included.
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("someone's file\n"));
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(),
        int(cases.size()) + 1);
}

namespace {
// flock on a file system without locks (a network share without its lock service).
int noLocks(int, int) {
    errno = ENOLCK;
    return -1;
}
} // namespace

// On a file system without flock every hold fails. A start there once took the failure for a
// running copy's hold: it ended silently, leaving an empty lock file behind, and so did every
// later start; and a lock left by a copy that had ended was never taken over. There the lock file
// is judged by the owner it names alone: the start takes the lock when nothing is there, when the
// copy named has ended, and when the file names nobody; a running copy's lock still ends it.
TEST(SingleInstance, OnAFileSystemWithoutLocksTheOwnerNamedDecides) {
    const QByteArray ended = lockContents(endedProcess(), QSysInfo::machineHostName());
    const QByteArray running = lockContents(1, QSysInfo::machineHostName());
    ASSERT_FALSE(ended.isEmpty());
    ASSERT_FALSE(running.isEmpty());
    const struct {
        const char* name;
        std::optional<QByteArray> left; // nothing: no lock file there
        SingleInstance::Claim claim;
    } cases[] = {
        {"nothing there", std::nullopt, SingleInstance::Claim::Acquired},
        {"the lock of a copy that has ended", ended, SingleInstance::Claim::Acquired},
        {"a lock left empty", QByteArray(), SingleInstance::Claim::Acquired},
        {"the lock of a running copy", running, SingleInstance::Claim::HeldByAnotherCopy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("tavo-ruroderu.lock");
        if (c.left) {
            QFile left(path);
            ASSERT_TRUE(left.open(QIODevice::WriteOnly));
            ASSERT_EQ(left.write(*c.left), c.left->size());
        }
        SingleInstance starting(path, noLocks);
        EXPECT_EQ(starting.claim(), c.claim);
        EXPECT_TRUE(starting.failure().isEmpty()) << starting.failure().toStdString();
        if (c.claim != SingleInstance::Claim::Acquired) {
            QFile kept(path);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), *c.left);
            continue;
        }
        // The lock names this process, and the next start there is refused.
        qint64 pid = 0;
        QString host, app;
        ASSERT_TRUE(QLockFile(path).getLockInfo(&pid, &host, &app));
        EXPECT_EQ(pid, QCoreApplication::applicationPid());
        SingleInstance second(path, noLocks);
        EXPECT_EQ(second.claim(), SingleInstance::Claim::HeldByAnotherCopy);
    }
}

// A lock without the line of the host's start (made where the host gives none, or by a copy of
// an older kind) says nothing of which start made it: a running process of its number is its
// copy, and the start is refused, as where flock holds nothing to tell (a copy that does not
// hold its lock, or a file system without locks). It was once judged ended, removed and taken
// over, and two copies ran.
TEST(SingleInstance, ALockWithoutTheHostsStartNamingARunningProcessIsHeld) {
    QList<QByteArray> lines = lockContents(1, QSysInfo::machineHostName()).split('\n');
    ASSERT_GE(lines.size(), 5);
    const struct {
        const char* name;
        QByteArray contents;
    } cases[] = {
        {"process, program and host", lines.mid(0, 3).join('\n') + '\n'},
        {"the host's start empty", (lines.mid(0, 4) + QList<QByteArray>{"", ""}).join('\n')},
    };
    for (const auto& c : cases)
        for (const SingleInstance::Hold hold : {SingleInstance::Hold(::flock), noLocks}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(hold == noLocks ? "a file system without locks" : "flock");
            QTemporaryDir dir;
            const QString path = dir.filePath("tavo-ruroderu.lock");
            {
                QFile left(path);
                ASSERT_TRUE(left.open(QIODevice::WriteOnly));
                ASSERT_EQ(left.write(c.contents), c.contents.size());
            }
            SingleInstance starting(path, hold);
            EXPECT_EQ(starting.claim(), SingleInstance::Claim::HeldByAnotherCopy);
            QFile kept(path);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), c.contents);
        }
}

// The lock file of a running copy removed from under it (by hand, or by a clean-up of the runtime
// folder) lets a second copy start and make its own. The first copy's end once removed whatever
// lock file stood at the path, the second's included, and a third copy started beside the
// second. The end removes only its own.
TEST(SingleInstance, TheEndRemovesOnlyItsOwnLockFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("tavo-ruroderu.lock");
    auto first = std::make_unique<SingleInstance>(path);
    ASSERT_TRUE(first->acquire());
    ASSERT_TRUE(QFile::remove(path));
    SingleInstance second(path);
    ASSERT_TRUE(second.acquire());
    QByteArray secondsLock;
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        secondsLock = f.readAll();
    }
    first.reset(); // the first copy ends
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the second copy's lock file was removed";
    EXPECT_EQ(f.readAll(), secondsLock);
    SingleInstance third(path);
    EXPECT_EQ(third.claim(), SingleInstance::Claim::HeldByAnotherCopy);
}

// A runtime folder on a full file system: the start says why the lock file cannot be written
// ("no space left on device") whether no file can be made there (no free inodes: once said with
// no reason at all) or a file is made but nothing can be written into it (no free blocks), in
// its box and on its error output, fails, and leaves no lock file behind.
TEST(SingleInstance, AFullRuntimeFolderIsNamedAsFull) {
    for (const FullOf full : {FullOf::Inodes, FullOf::Blocks}) {
        SCOPED_TRACE(full == FullOf::Inodes ? "no free inodes" : "no free blocks");
        QTemporaryDir dir;
        const QString runtime = dir.filePath("runtime");
        ASSERT_TRUE(QDir().mkdir(runtime));
        const QString path = QDir(runtime).filePath("tavo-ruroderu.lock");
        const FullFileSystemRun run = RunOnAFullFileSystem(runtime, full, [&] {
            SingleInstance starting(path);
            ScriptedDialogService dialogs;
            ErrorOutput errors;
            QByteArray said =
                QByteArray::number(ClaimProgramLock(starting, dialogs, errors.file).value_or(-1));
            for (const dlg::Message& m : dialogs.messages())
                said += '\n' + m.text.toUtf8();
            said += "\n(error output) " + errors.text().toUtf8();
            said += QFileInfo::exists(path) ? "\n(a lock file is left)" : "";
            return said;
        });
        if (run.noMount)
            GTEST_SKIP() << "no file system can be mounted here: " << run.why.toStdString();
        ASSERT_TRUE(run.result.has_value()) << run.why.toStdString();
        const QString box = "Tavo Ruroderu cannot start !\nIt keeps a lock file so that only one "
                            "copy runs, and the lock file cannot be made:\n" +
                            QDir::toNativeSeparators(path) +
                            "\nThe lock file cannot be written there: no space left on device.";
        EXPECT_EQ(run.result->toStdString(),
                  ("1\n" + box + "\n(error output) " + box + "\n").toStdString());
    }
}
