#include "model/options_record.h"
#include "support/patience.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

// The program copied into a folder of its own, where it keeps options.cfg, started on the
// offscreen platform with a runtime folder of its own for its single-copy lock.
struct RunningProgram {
    QTemporaryDir folder, runtime;
    QProcess process;
    // A full disk for the program: no file it writes grows past this many bytes.
    rlim_t fileSizeLimit = RLIM_INFINITY;

    QString settings() const { return QDir(folder.path()).filePath("options.cfg"); }
    // Made by the graph window's first tick, once it stands.
    QString specs() const { return QDir(folder.path()).filePath("specs.cfg"); }
    QString lock() const { return QDir(runtime.path()).filePath("tavo-ruroderu.lock"); }

    bool start() {
        if (!folder.isValid() || !runtime.isValid())
            return false;
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
        const QString exe = QDir(folder.path()).filePath("tavo-ruroderu");
        if (!QFile::copy(RURODERU_EXE, exe))
            return false;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        if (fileSizeLimit != RLIM_INFINITY)
            process.setChildProcessModifier([limit = fileSizeLimit] {
                // A write past the limit then fails ("file too large") instead of ending the
                // program with SIGXFSZ.
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit full{limit, limit};
                setrlimit(RLIMIT_FSIZE, &full);
            });
        process.start(exe, {});
        return process.waitForStarted(patience::kWaitMs);
    }
    static bool waitFor(const QString& path) {
        return patience::WaitUntil([&] { return QFileInfo::exists(path); });
    }
    // Sends the signal and expects a normal end with `code`.
    void endWith(int sig, int code = 0) {
        ::kill(pid_t(process.processId()), sig);
        EXPECT_TRUE(process.waitForFinished(patience::kWaitMs)) << sig;
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << sig;
        EXPECT_EQ(process.exitCode(), code) << sig;
    }
    // Waits until the program has written `text` to its error output.
    bool waitForError(const QByteArray& text) {
        QByteArray seen;
        return patience::WaitUntil([&] {
            seen += process.readAllStandardError();
            return seen.contains(text);
        });
    }
    ~RunningProgram() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
};

} // namespace

// A session logout or Ctrl+C ends the program through the graph window's own shut-down: the
// settings file holds a whole record afterwards. (The start has made it already, so it is
// removed once the graph window stands: only the shut-down makes it again.)
TEST(ProgramSignals, TermAndIntRunTheWindowsShutDown) {
    for (int sig : {SIGTERM, SIGINT}) {
        RunningProgram program;
        ASSERT_TRUE(program.start());
        ASSERT_TRUE(RunningProgram::waitFor(program.specs()));
        ASSERT_TRUE(QFile::remove(program.settings()));
        program.endWith(sig);
        EXPECT_EQ(QFileInfo(program.settings()).size(), OptionsRecord::RecordSize) << sig;
    }
}

// Two senders of SIGTERM and SIGINT without a pause, from the moment the graph window stands
// until the program has ended. The handler once wrote each signal into a socket pair that
// nobody read while the shut-down saved the settings; once the pair was full the handler waited
// for room for ever, on the very thread that reads it, and the program hung until killed.
TEST(ProgramSignals, AStormOfSignalsFromTwoSendersEndsTheProgram) {
    RunningProgram program;
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(RunningProgram::waitFor(program.specs()));
    ASSERT_TRUE(QFile::remove(program.settings()));
    // Sent through a descriptor of the process itself: once it has ended, its number may be
    // another process's.
    const int process = int(::syscall(SYS_pidfd_open, pid_t(program.process.processId()), 0));
    ASSERT_GE(process, 0) << std::strerror(errno);
    std::atomic<bool> stop{false};
    const auto storm = [&](int sig) {
        while (!stop && (::syscall(SYS_pidfd_send_signal, process, sig, nullptr, 0) == 0 ||
                         errno != ESRCH)) {
        }
    };
    std::thread term(storm, SIGTERM);
    std::thread interrupt(storm, SIGINT);
    const bool ended = program.process.waitForFinished(patience::kWaitMs);
    stop = true;
    term.join();
    interrupt.join();
    ::close(process);
    EXPECT_TRUE(ended) << "the program hung in the storm";
    EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process.exitCode(), 0);
    EXPECT_EQ(QFileInfo(program.settings()).size(), OptionsRecord::RecordSize);
}

// A signal that comes while the program is already ending (its shut-down done, its windows being
// destroyed) once met the default handler again and turned the clean end into a kill. Signals
// sent as fast as they go, from the start window to the end, always end it normally.
TEST(ProgramSignals, ASignalDuringTheEndNeverTurnsItIntoAKill) {
    for (int sig : {SIGTERM, SIGINT}) {
        RunningProgram program;
        ASSERT_TRUE(program.start());
        ASSERT_TRUE(RunningProgram::waitFor(program.settings()));
        EXPECT_TRUE(patience::WaitUntil([&] {
            for (int i = 0; i < 100 && program.process.state() != QProcess::NotRunning; ++i) {
                ::kill(pid_t(program.process.processId()), sig);
                ::usleep(1000);
            }
            program.process.waitForFinished(1);
            return program.process.state() == QProcess::NotRunning;
        })) << sig;
        EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit) << sig;
        EXPECT_EQ(program.process.exitCode(), 0) << sig;
    }
}

// The single-copy lock cannot be made (a folder stands where its file goes): the start-up says
// why in a message box and waits for OK. A signal then once did nothing (its quit ran outside any
// event loop of the program's own); it closes the box and the start ends as the box would end
// it, with the failure status. A named pipe there once hung the start inside the lock's open,
// before the box, where no signal reached it.
TEST(ProgramSignals, ASignalWhileTheLockFailureIsShownEndsTheProgram) {
    for (const bool pipe : {false, true})
        for (int sig : {SIGTERM, SIGINT}) {
            SCOPED_TRACE(pipe ? "a named pipe" : "a folder");
            RunningProgram program;
            if (pipe) {
                ASSERT_EQ(::mkfifo(QFile::encodeName(program.lock()).constData(), 0600), 0);
            } else {
                ASSERT_TRUE(QDir().mkpath(program.lock()));
            }
            ASSERT_TRUE(program.start());
            // The offscreen platform says so on the error output when the box is shown; the
            // signal handlers are in place long before.
            ASSERT_TRUE(program.waitForError("This plugin does not support")) << sig;
            program.endWith(sig, 1);
            EXPECT_FALSE(QFileInfo::exists(program.settings())) << sig;
        }
}

// On a full disk the shut-down cannot write options.cfg and says so in a message box that waits
// for OK. A signal then once did nothing, and the program ended only on OK; it closes the box and
// the program ends as OK would end it, the file as it was. The signal is sent again until the
// program ends: the first starts the shut-down, a later one meets its message.
TEST(ProgramSignals, ASignalWhileTheShutDownSaysTheSettingsCannotBeWrittenEndsTheProgram) {
    for (int sig : {SIGTERM, SIGINT}) {
        RunningProgram program;
        constexpr int limit = 1000; // the settings record cannot be written whole
        static_assert(limit < OptionsRecord::RecordSize);
        program.fileSizeLimit = limit;
        OptionsRecord user;
        user.LineSpeed = 123;
        const QByteArray before = encodeOptions(user);
        {
            QFile f(program.settings());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(before), before.size());
        }
        ASSERT_TRUE(program.start());
        ASSERT_TRUE(RunningProgram::waitFor(program.specs()));
        EXPECT_TRUE(patience::WaitUntil([&] {
            if (program.process.state() == QProcess::NotRunning)
                return true;
            ::kill(pid_t(program.process.processId()), sig);
            program.process.waitForFinished(200);
            return program.process.state() == QProcess::NotRunning;
        })) << sig;
        EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit) << sig;
        EXPECT_EQ(program.process.exitCode(), 0) << sig;
        QFile after(program.settings());
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), before) << sig;
    }
}
