// The real executables started as a user starts them: their command line, and the program
// without a graphical session.

#include "app/graphical_session.h"
#include "model/device_models.h"
#include "model/options_record.h"
#include "support/checker_sim.h"
#include "support/checker_sim_process.h"
#include "support/patience.h"
#include "support/x_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

namespace {

// The environment of a user without a graphical session: no display of either kind, and no
// window system asked for by name.
QProcessEnvironment withoutASession() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        env.remove(name);
    return env;
}

struct Ended {
    bool finished = false;
    QProcess::ExitStatus how = QProcess::CrashExit;
    int status = -1;
    QString out, err;
};

Ended runToItsEnd(QProcess& process, const QString& exe, const QStringList& args) {
    process.start(exe, args);
    Ended e;
    e.finished =
        process.waitForStarted(patience::kWaitMs) && process.waitForFinished(patience::kWaitMs);
    e.how = process.exitStatus();
    e.status = process.exitCode();
    e.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    e.err = QString::fromLocal8Bit(process.readAllStandardError());
    if (!e.finished)
        process.kill();
    return e;
}

// The program copied into a folder of its own, where it keeps options.cfg, with a runtime folder
// of its own for its single-copy lock.
struct ProgramCopy {
    QTemporaryDir folder, runtime;
    QString exe;
    QProcessEnvironment env = withoutASession();

    ProgramCopy() {
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
        exe = QDir(folder.path()).filePath("tavo-ruroderu");
        env.insert("XDG_RUNTIME_DIR", runtime.path());
    }
    bool valid() const {
        return folder.isValid() && runtime.isValid() && QFile::copy(RURODERU_EXE, exe);
    }
    QString settings() const { return QDir(folder.path()).filePath("options.cfg"); }
    // Nothing of a start is left: no settings file, nothing in the runtime folder.
    bool untouched() const {
        return !QFileInfo::exists(settings()) &&
               QDir(runtime.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty();
    }
    Ended run(const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(env);
        return runToItsEnd(p, exe, args);
    }
    // Starts the program on the offscreen window system and waits until its start window has
    // created the settings file.
    bool startOffscreen(QProcess& running) {
        QProcessEnvironment offscreen = env;
        offscreen.insert("QT_QPA_PLATFORM", "offscreen");
        running.setProcessEnvironment(offscreen);
        running.start(exe, {});
        return running.waitForStarted(patience::kWaitMs) &&
               patience::WaitUntil([&] { return QFileInfo::exists(settings()); });
    }
    // A session's logout ends it cleanly.
    static void endWithSigterm(QProcess& running) {
        ::kill(pid_t(running.processId()), SIGTERM);
        EXPECT_TRUE(running.waitForFinished(patience::kWaitMs));
        EXPECT_EQ(running.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(running.exitCode(), 0);
    }
};

// An X display number where no server listens, by the same probe the program's message uses.
QString unreachableXDisplay() {
    for (int n = 4242;; ++n) {
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
        if (!session::SocketAnswers(socket, true) && !session::SocketAnswers(socket, false))
            return QStringLiteral(":%1").arg(n);
    }
}

} // namespace

// --help prints the usage and ends, before anything needs a display; an argument the program
// does not take gives the usage on the error output and status 2. Neither starts anything.
TEST(ProgramCommandLine, HelpPrintsTheUsageAndAnyOtherArgumentIsRefused) {
    struct Case {
        const char* name;
        QStringList args;
        int status;
        QString out, err;
    };
    const Case cases[] = {
        {"help", {"--help"}, 0, "Usage: tavo-ruroderu [--help]", {}},
        {"an unknown option", {"--bogus"}, 2, {}, "tavo-ruroderu: unknown option '--bogus'"},
        {"a toolkit option", {"-platform", "offscreen"}, 2, {}, "unknown option '-platform'"},
        {"a data file", {"run.qpx"}, 2, {}, "unexpected argument 'run.qpx'"},
    };
    for (const Case& c : cases) {
        ProgramCopy program;
        ASSERT_TRUE(program.valid());
        const Ended e = program.run(c.args);
        ASSERT_TRUE(e.finished) << c.name;
        EXPECT_EQ(e.how, QProcess::NormalExit) << c.name;
        EXPECT_EQ(e.status, c.status) << c.name << "\n" << e.err.toStdString();
        if (c.status == 0) {
            EXPECT_TRUE(e.out.startsWith(c.out)) << c.name << "\n" << e.out.toStdString();
            EXPECT_TRUE(e.out.contains("takes no arguments")) << c.name;
            EXPECT_EQ(e.err, "") << c.name;
        } else {
            EXPECT_TRUE(e.err.contains(c.err)) << c.name << "\n" << e.err.toStdString();
            EXPECT_TRUE(e.err.contains("Usage: tavo-ruroderu [--help]")) << c.name;
            EXPECT_EQ(e.out, "") << c.name;
        }
        EXPECT_TRUE(program.untouched()) << c.name;
    }
}

// The command line is settled before the single-copy lock: with a copy running, a refused
// argument still says so (a second copy would end quietly, status 0).
TEST(ProgramCommandLine, ARefusalComesBeforeTheLockOfARunningCopy) {
    ProgramCopy program;
    ASSERT_TRUE(program.valid());
    QProcess running;
    ASSERT_TRUE(program.startOffscreen(running));

    const Ended refused = program.run({"--bogus"});
    EXPECT_TRUE(refused.finished);
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.err.contains("unknown option '--bogus'")) << refused.err.toStdString();
    ProgramCopy::endWithSigterm(running);
}

// Started without a graphical session the toolkit once aborted (status 134) advising to
// reinstall. The program says that it needs one and what is wrong with each display variable,
// and ends with status 1 before it takes its lock or writes a file.
TEST(ProgramWithoutASession, SaysWhichDisplayIsMissingOrUnreachableAndEndsWithStatus1) {
    const QString xDisplay = unreachableXDisplay();
    struct Case {
        const char* name;
        QString display, wayland;
        QStringList said;
    };
    const Case cases[] = {
        {"no display", {}, {}, {"DISPLAY is not set", "WAYLAND_DISPLAY is not set"}},
        {"an X display nothing answers",
         xDisplay,
         {},
         {"DISPLAY=\"" + xDisplay + "\": that display cannot be reached"}},
        {"a Wayland display nothing answers",
         {},
         "wayland-tavo-test",
         {"DISPLAY is not set",
          "WAYLAND_DISPLAY=\"wayland-tavo-test\": that display cannot be reached"}},
        {"a name that is no display's",
         "foo",
         {},
         {"DISPLAY=\"foo\": that is no display's name (an X display is named as :0, :0.1 or "
          "host:0)"}},
        {"a display number too large for any display",
         ":99999999999",
         {},
         {"DISPLAY=\":99999999999\": that is no display's name (the display number "
          "99999999999 is too large)"}},
    };
    for (const Case& c : cases) {
        ProgramCopy program;
        ASSERT_TRUE(program.valid());
        if (!c.display.isEmpty())
            program.env.insert("DISPLAY", c.display);
        if (!c.wayland.isEmpty())
            program.env.insert("WAYLAND_DISPLAY", c.wayland); // in the empty runtime folder
        const Ended e = program.run({});
        ASSERT_TRUE(e.finished) << c.name;
        EXPECT_EQ(e.how, QProcess::NormalExit) << c.name;
        EXPECT_EQ(e.status, 1) << c.name;
        EXPECT_TRUE(e.err.startsWith("tavo-ruroderu needs a graphical session"))
            << c.name << "\n"
            << e.err.toStdString();
        for (const QString& line : c.said)
            EXPECT_TRUE(e.err.contains(line))
                << c.name << ": no \"" << line.toStdString() << "\" in\n"
                << e.err.toStdString();
        EXPECT_FALSE(e.err.contains("Reinstalling")) << c.name;
        EXPECT_FALSE(e.err.contains("qt.qpa")) << c.name;
        EXPECT_TRUE(program.untouched()) << c.name;
    }
}

// A display that answers, with a screen asked for that it lacks: the program once said that the
// display refused the connection ("see xauth and xhost"). It says the screen is not there, and
// which screens are, and ends with status 1 before it takes its lock or writes a file.
TEST(ProgramWithoutASession, SaysWhichScreensTheDisplayHas) {
    const XServer server(1);
    ASSERT_FALSE(server.display().isEmpty());
    ProgramCopy program;
    ASSERT_TRUE(program.valid());
    program.env.insert("DISPLAY", server.display() + ".7");
    const Ended e = program.run({});
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.how, QProcess::NormalExit);
    EXPECT_EQ(e.status, 1);
    EXPECT_TRUE(e.err.contains("DISPLAY=\"" + server.display() +
                               ".7\": that display answers, but has no screen 7 (its one screen "
                               "is " +
                               server.display() + ".0)"))
        << e.err.toStdString();
    EXPECT_FALSE(e.err.contains("refused")) << e.err.toStdString();
    EXPECT_TRUE(program.untouched());
}

// A screen or display number that no int holds, or a negative screen: the toolkit took
// 2147483648 for a negative screen and crashed (status 139), as on "-1", and 4294967296 wrapped
// round to screen 0 of the display, as "-0" did, before the program could say anything. The program's own reading of DISPLAY refuses such a
// number by name, with status 1, before the toolkit starts, before it takes its lock or writes
// a file; a display that answers is there to be taken.
TEST(ProgramWithoutASession, RefusesAScreenNumberTooLargeBeforeTheToolkitStarts) {
    const XServer server(1);
    ASSERT_FALSE(server.display().isEmpty());
    const QString display = server.display();
    // A display number that would wrap round to this server's own.
    const QString wrapsToIt = QString::number(4294967296LL + server.number().toLongLong());
    // DISPLAY, and why it names no display.
    const std::pair<QString, QString> cases[] = {
        {display + ".2147483648", "the screen number 2147483648 is too large"},
        {display + ".3000000000", "the screen number 3000000000 is too large"},
        {display + ".4294967295", "the screen number 4294967295 is too large"},
        {display + ".4294967296", "the screen number 4294967296 is too large"},
        {":" + wrapsToIt, "the display number " + wrapsToIt + " is too large"},
        // A negative screen crashed the toolkit too; "-0" started on screen 0.
        {display + ".-1", "the screen number -1 is negative"},
        {display + ".-2", "the screen number -2 is negative"},
        {display + ".-2147483648", "the screen number -2147483648 is negative"},
        {"unix" + display + ".-1", "the screen number -1 is negative"},
        {display + ".-0", "the screen number -0 is negative"},
    };
    for (const auto& [name, why] : cases) {
        SCOPED_TRACE(name.toStdString());
        ProgramCopy program;
        ASSERT_TRUE(program.valid());
        program.env.insert("DISPLAY", name);
        const Ended e = program.run({});
        ASSERT_TRUE(e.finished);
        EXPECT_EQ(e.how, QProcess::NormalExit);
        EXPECT_EQ(e.status, 1);
        EXPECT_TRUE(e.err.startsWith("tavo-ruroderu needs a graphical session"))
            << e.err.toStdString();
        EXPECT_TRUE(
            e.err.contains("DISPLAY=\"" + name + "\": that is no display's name (" + why + u')'))
            << e.err.toStdString();
        EXPECT_FALSE(e.err.contains("qt.qpa")) << e.err.toStdString();
        EXPECT_TRUE(program.untouched());
    }
}

// A window system asked for by name needs no display: the offscreen one starts the program as
// the tests start it, and --help needs no window system at all.
TEST(ProgramWithoutASession, StartsOnTheWindowSystemAskedForAndPrintsItsHelp) {
    ProgramCopy program;
    ASSERT_TRUE(program.valid());
    const Ended help = program.run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: tavo-ruroderu")) << help.out.toStdString();

    QProcess running;
    ASSERT_TRUE(program.startOffscreen(running));
    ProgramCopy::endWithSigterm(running);
    EXPECT_EQ(QFileInfo(program.settings()).size(), OptionsRecord::RecordSize);
}

namespace {
Ended runCheckerSim(const QStringList& args) {
    QProcess p;
    return runToItsEnd(p, CHECKER_SIM_EXE, args);
}

// One reply of the checker at the other end of `path` to the frame of `command`: up to the end
// of a whole frame, or with `ackOrNak`, a lone ACK or NAK too.
std::string askChecker(const std::string& path, const std::string& command, bool ackOrNak = false) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return "cannot open " + path;
    const std::string frame = CheckerSim::frame(command);
    std::string reply;
    if (::write(fd, frame.data(), frame.size()) == ssize_t(frame.size()))
        patience::WaitUntil([&] {
            pollfd p{fd, POLLIN, 0};
            char buffer[64];
            if (::poll(&p, 1, 10) > 0) {
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n > 0)
                    reply.append(buffer, size_t(n));
            }
            // Up to the end of a whole frame: a stray ETX before it ends nothing.
            return (ackOrNak && (reply == "\x06" || reply == "\x15")) ||
                   (!reply.empty() && reply.back() == '\x03' &&
                    reply.find('\x02') != std::string::npos);
        });
    ::close(fd);
    return reply;
}
} // namespace

// checker-sim --help once started model 0 silently: it prints the usage, which says what each
// model number means, and ends; an argument it does not take gives the usage on the error
// output and status 2, before it opens a pseudo-terminal (whose path it would print).
TEST(CheckerSimCommandLine, HelpPrintsTheUsageAndAnArgumentItDoesNotTakeIsRefused) {
    const Ended help = runCheckerSim({"--help"});
    ASSERT_TRUE(help.finished);
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: checker-sim")) << help.out.toStdString();
    for (int m = 0; m < DeviceModelCount; ++m)
        EXPECT_TRUE(help.out.contains(
            QStringLiteral("%1  %2 ").arg(m).arg(QString::fromLatin1(DeviceModelTable(m).tag))))
            << m << "\n"
            << help.out.toStdString();
    EXPECT_EQ(help.err, "");

    struct Case {
        const char* name;
        QStringList args;
        QString said;
    };
    const Case cases[] = {
        {"an unknown option", {"--bogus"}, "unknown option '--bogus'"},
        {"a model the table does not hold", {"4"}, "no checker model '4'"},
        {"a model that is no number", {"K42"}, "no checker model 'K42'"},
        {"a negative interval", {"2", "-100"}, "no sampling interval '-100'"},
        {"an interval that is no number", {"2", "1s"}, "no sampling interval '1s'"},
        {"an unknown way of answering early",
         {"2", "100", "wait"},
         "no way of answering early 'wait': give hold, nak, ack or silent"},
        {"too many arguments", {"2", "100", "hold", "more"}, "too many arguments"},
        {"a battery that is no voltage", {"--battery", "3,7"}, "no battery voltage '3,7'"},
        {"a battery the checker cannot report", {"--battery=12"}, "no battery voltage '12'"},
        {"a battery option without its voltage", {"2", "--battery"}, "--battery needs a voltage"},
        {"a stray option without its count", {"--stray"}, "--stray needs a number"},
        {"a stray count of no frames", {"--stray=0"}, "no frame count '0'"},
        {"a polls-only option without its way",
         {"--polls-only"},
         "--polls-only needs nak or silent"},
        {"an unknown way of answering other commands",
         {"--polls-only", "ack"},
         "no way of answering other commands 'ack'"},
    };
    for (const Case& c : cases) {
        const Ended e = runCheckerSim(c.args);
        ASSERT_TRUE(e.finished) << c.name;
        EXPECT_EQ(e.how, QProcess::NormalExit) << c.name;
        EXPECT_EQ(e.status, 2) << c.name;
        EXPECT_TRUE(e.err.startsWith("checker-sim: " + c.said)) << c.name << "\n"
                                                                << e.err.toStdString();
        EXPECT_TRUE(e.err.contains("Usage: checker-sim")) << c.name;
        EXPECT_EQ(e.out, "") << c.name;
    }
}

// checker-sim once reported a battery of 2.95 V, below the live-run window's start limit of
// 3.5 V, so that no run could be recorded from it: it reports a charged battery unless told to
// report another, to show the refusal on purpose.
TEST(CheckerSimCommandLine, TheBatteryIsChargedUnlessTheOptionSaysOtherwise) {
    struct Case {
        QStringList args;
        std::string reply;
    } cases[] = {
        {{}, "v3700"},
        {{"0", "500"}, "v3700"},
        {{"--battery", "2.95"}, "v2950"},
        {{"0", "--battery=3.2"}, "v3200"},
        {{"--battery", "0"}, "v0000"},
    };
    for (const Case& c : cases) {
        CheckerSimProcess sim(c.args);
        ASSERT_FALSE(sim.device().isEmpty()) << c.args.join(' ').toStdString();
        EXPECT_EQ(askChecker(sim.device().toStdString(), "v"), CheckerSim::frame(c.reply))
            << c.args.join(' ').toStdString();
    }
}

// --stray puts line noise on the line, before the replies to every n-th frame: a stray ACK, NAK
// or ETX in turn, as a noisy line carries them, then the reply.
TEST(CheckerSimCommandLine, StrayPutsAnAckNakOrEtxBeforeTheReplies) {
    const std::string v = CheckerSim::frame("v3700");
    struct Case {
        QStringList args;
        std::vector<std::string> replies; // to "v" asked again and again
    } cases[] = {
        {{"--stray", "1"}, {"\x06" + v, "\x15" + v, "\x03" + v}},
        {{"0", "--stray=2"}, {v, "\x06" + v, v, "\x15" + v}},
    };
    for (const Case& c : cases) {
        CheckerSimProcess sim(c.args);
        ASSERT_FALSE(sim.device().isEmpty()) << c.args.join(' ').toStdString();
        for (const std::string& reply : c.replies)
            // What is read ends with the checker's own reply, whether the stray byte came alone
            // or with it.
            EXPECT_EQ(askChecker(sim.device().toStdString(), "v"), reply)
                << c.args.join(' ').toStdString();
    }
}

// --polls-only makes a checker that, while it records a run (from "B" to "E"), answers polls and
// "E" alone: with nak it refuses every other command, before and after that answering it.
TEST(CheckerSimCommandLine, PollsOnlyRefusesAllButPollsWhileTheCheckerRecords) {
    CheckerSimProcess sim({"--polls-only", "nak", "2", "0", "silent"});
    ASSERT_FALSE(sim.device().isEmpty()) << sim.errors().toStdString();
    const std::string path = sim.device().toStdString();
    const std::string v = CheckerSim::frame("v3700");
    EXPECT_EQ(askChecker(path, "v"), v);
    EXPECT_EQ(askChecker(path, "B", true), "\x06");
    EXPECT_EQ(askChecker(path, "v", true), "\x15");
    EXPECT_EQ(askChecker(path, "S3", true), "\x15");
    EXPECT_EQ(askChecker(path, "Q0000").substr(0, 2), "\x02Q");
    EXPECT_EQ(askChecker(path, "E", true), "\x06");
    EXPECT_EQ(askChecker(path, "v"), v);
    EXPECT_EQ(askChecker(path, "s"), CheckerSim::frame("s2")); // "S3" changed nothing
}

// The model number picks the checker's channels from the program's own model table: the
// checker answers the channel query with that model's mask, and ends on SIGTERM.
TEST(CheckerSimCommandLine, EachModelAnswersWithItsChannelMask) {
    for (int m = 0; m < DeviceModelCount; ++m) {
        QProcess sim;
        sim.start(CHECKER_SIM_EXE, {QString::number(m)});
        ASSERT_TRUE(sim.waitForStarted(patience::kWaitMs)) << m;
        QByteArray path;
        ASSERT_TRUE(patience::WaitUntil([&] {
            path += sim.readAllStandardOutput();
            return path.endsWith('\n');
        })) << m;
        const std::string reply = askChecker(path.trimmed().toStdString(), "c");
        EXPECT_EQ(reply, CheckerSim::frame("c" + std::string(DeviceModelTable(m).mask))) << m;
        ::kill(pid_t(sim.processId()), SIGTERM);
        EXPECT_TRUE(sim.waitForFinished(patience::kWaitMs)) << m;
        EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit) << m;
        EXPECT_EQ(sim.exitCode(), 0) << m;
    }
}
