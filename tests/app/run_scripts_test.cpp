// The README's two commands, scripts/run.sh and scripts/test.sh, run in a copy of the scripts
// with stand-ins for the package tools, cmake and ctest that write down how they were called. The
// stand-in cmake "builds" a program that writes down where it was started from and, like the
// program, creates options.cfg in its own folder when it is missing.

#include "support/patience.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Scripts {
    QTemporaryDir root;
    QString repo, bin, home, log;
    QString out; // what the script last printed

    Scripts() {
        repo = root.filePath("repo");
        bin = root.filePath("bin");
        home = root.filePath("home");
        log = root.filePath("log");
        QDir().mkpath(repo + "/scripts");
        QDir().mkpath(bin);
        QDir().mkpath(home);
        for (const char* name : {"run.sh", "test.sh", "build.sh", "deps.sh"})
            QFile::copy(QStringLiteral(RURODERU_SOURCE_DIR "/scripts/") + name,
                        repo + "/scripts/" + name);
        stub("cmake", R"(echo "cmake $*" >> "$LOG"
if [ "$1" = "-S" ]; then mkdir -p build && touch build/CMakeCache.txt; fi
if [ "$1" = "--build" ]; then
  printf '%s\n' '#!/usr/bin/env bash' \
    'echo "program $0${*:+ $*}" >> "$LOG"' \
    '[ -e "$(dirname "$0")/options.cfg" ] || echo fresh > "$(dirname "$0")/options.cfg"' \
    > build/tavo-ruroderu
  chmod +x build/tavo-ruroderu
fi)");
        stub("ctest", R"(echo "ctest $*" >> "$LOG")");
        // Every package is missing, so the scripts say which they install.
        stub("dpkg-query", "exit 1");
        stub("apt-get", R"(echo "apt-get $*" >> "$LOG")");
        stub("sudo", R"(exec "$@")");
    }
    bool valid() const { return root.isValid(); }

    void stub(const QString& name, const QString& body) {
        QFile f(bin + "/" + name);
        f.open(QIODevice::WriteOnly);
        f.write(("#!/usr/bin/env bash\n" + body + "\n").toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }

    // The system's own `tool` in bin, for a run that finds nothing else there.
    bool keep(const QString& tool) {
        const QString found = QStandardPaths::findExecutable(tool);
        return !found.isEmpty() && QFile::link(found, bin + "/" + tool);
    }

    // Runs a script to its end; its exit status. With `stubsOnly` the script finds no command
    // but those in bin.
    int run(const QString& script, const QStringList& args = {},
            const QString& dataHome = QString(), bool stubsOnly = false) {
        QFile::remove(log);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", stubsOnly ? bin : bin + ":" + env.value("PATH"));
        env.insert("HOME", home);
        env.insert("LOG", log);
        env.remove("XDG_DATA_HOME");
        if (!dataHome.isEmpty())
            env.insert("XDG_DATA_HOME", dataHome);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start("bash", QStringList{repo + "/scripts/" + script} + args);
        const bool ended =
            p.waitForStarted(patience::kWaitMs) && p.waitForFinished(patience::kWaitMs);
        out = QString::fromLocal8Bit(p.readAll());
        return ended && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    QStringList calls() const {
        QFile f(log);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    QStringList callsOf(const QString& tool) const {
        return calls().filter(QRegularExpression("^" + tool + " "));
    }
    // The program's starts, one line each.
    std::string starts() const { return callsOf("program").join(u'\n').toStdString(); }
    QString folder() const { return home + "/.local/share/Tavo Ruroderu/tavo-ruroderu"; }
};

} // namespace

// The run command builds the program alone (a first start once waited for every test program
// and the benchmarks) and installs only what the program needs; the test command installs and
// builds the rest, and runs the tests.
TEST(RunAndTestScripts, EachConfiguresBuildsAndInstallsItsOwnPart) {
    struct Case {
        const char* script;
        const char* options; // of the first configuration
        const char* target;  // what the build names; empty: everything
        QStringList installed, notInstalled;
        int ctests;
    };
    const Case cases[] = {
        {"run.sh",
         "-DRURODERU_TESTS=OFF -DRURODERU_BENCH=OFF",
         " --target tavo-ruroderu",
         {"qt6-base-dev", "libxlsxwriter-dev"},
         {"libgtest-dev", "libbenchmark-dev", "xvfb", "poppler-utils"},
         0},
        {"test.sh",
         "-DRURODERU_TESTS=ON -DRURODERU_BENCH=ON",
         "",
         {"qt6-base-dev", "libxlsxwriter-dev", "libgtest-dev", "libbenchmark-dev", "xvfb"},
         {},
         1},
    };
    for (const Case& c : cases) {
        Scripts s;
        ASSERT_TRUE(s.valid());
        ASSERT_EQ(s.run(c.script), 0) << c.script << "\n" << s.out.toStdString();
        const QStringList cmake = s.callsOf("cmake");
        ASSERT_EQ(cmake.size(), 2) << c.script << "\n" << cmake.join("\n").toStdString();
        EXPECT_TRUE(cmake[0].contains(c.options)) << c.script << ": " << cmake[0].toStdString();
        EXPECT_TRUE(cmake[1].startsWith("cmake --build build ")) << c.script;
        EXPECT_EQ(cmake[1].contains("--target"), *c.target != 0) << c.script;
        EXPECT_TRUE(cmake[1].endsWith(c.target)) << c.script << ": " << cmake[1].toStdString();
        const QStringList install = s.callsOf("apt-get").filter(" install ");
        ASSERT_EQ(install.size(), 1) << c.script;
        const QStringList packages = install[0].split(u' ');
        for (const QString& p : c.installed)
            EXPECT_TRUE(packages.contains(p)) << c.script << ": " << p.toStdString();
        for (const QString& p : c.notInstalled)
            EXPECT_FALSE(packages.contains(p)) << c.script << ": " << p.toStdString();
        EXPECT_EQ(s.callsOf("ctest").size(), c.ctests) << c.script;
    }

    // A build tree that exists is not configured again by the run command: one the test command
    // made keeps its tests, which the run command leaves unbuilt.
    Scripts s;
    ASSERT_TRUE(s.valid());
    ASSERT_EQ(s.run("test.sh"), 0) << s.out.toStdString();
    ASSERT_EQ(s.run("run.sh"), 0) << s.out.toStdString();
    const QStringList cmake = s.callsOf("cmake");
    ASSERT_EQ(cmake.size(), 1) << cmake.join("\n").toStdString();
    EXPECT_TRUE(cmake[0].endsWith(" --target tavo-ruroderu")) << cmake[0].toStdString();
}

// The program runs from the user's own program folder, outside the build tree, with the
// arguments given to the script: a clean rebuild (rm -rf build) keeps its settings and the runs
// saved there, and the program starts from the same folder again.
TEST(RunScript, StartsTheProgramFromAFolderThatOutlivesACleanRebuild) {
    Scripts s;
    ASSERT_TRUE(s.valid());
    ASSERT_EQ(s.run("run.sh", {"--help"}), 0) << s.out.toStdString();
    const QString program = s.folder() + "/tavo-ruroderu";
    EXPECT_EQ(s.starts(), ("program " + program + " --help").toStdString());
    ASSERT_TRUE(QFileInfo::exists(s.folder() + "/options.cfg"));
    QFile run(s.folder() + "/BOARD1.qpx");
    ASSERT_TRUE(run.open(QIODevice::WriteOnly));
    run.close();

    ASSERT_TRUE(QDir(s.repo + "/build").removeRecursively());
    ASSERT_EQ(s.run("run.sh"), 0) << s.out.toStdString();
    EXPECT_EQ(s.starts(), ("program " + program).toStdString());
    EXPECT_TRUE(QFileInfo::exists(s.folder() + "/options.cfg"));
    EXPECT_TRUE(QFileInfo::exists(s.folder() + "/BOARD1.qpx"));

    // The folder of the user's data files, where the program's own fallback folder is too.
    const QString dataHome = s.root.filePath("data");
    ASSERT_EQ(s.run("run.sh", {}, dataHome), 0) << s.out.toStdString();
    EXPECT_EQ(s.starts(),
              ("program " + dataHome + "/Tavo Ruroderu/tavo-ruroderu/tavo-ruroderu").toStdString());
}

// The program once ran from build/ and kept its files there: the first run from the new folder
// takes the settings and the pinned ports along, names the runs left in build/, and never writes
// over settings the folder already holds.
TEST(RunScript, SettingsKeptInTheBuildTreeComeAlongOnce) {
    Scripts s;
    ASSERT_TRUE(s.valid());
    const QString build = s.repo + "/build";
    QDir().mkpath(build + "/ports");
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    ASSERT_TRUE(write(build + "/options.cfg", "old settings"));
    ASSERT_TRUE(write(build + "/specs.cfg", "old specifications"));
    ASSERT_TRUE(write(build + "/BOARD1.qpx", "a run"));
    ASSERT_TRUE(QFile::link("/dev/null", build + "/ports/COM1"));

    ASSERT_EQ(s.run("run.sh"), 0) << s.out.toStdString();
    auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    };
    EXPECT_EQ(read(s.folder() + "/options.cfg"), "old settings");
    EXPECT_EQ(read(s.folder() + "/specs.cfg"), "old specifications");
    EXPECT_EQ(QFileInfo(s.folder() + "/ports/COM1").symLinkTarget(), "/dev/null");
    EXPECT_TRUE(s.out.contains("settings of build/ were copied")) << s.out.toStdString();
    EXPECT_TRUE(s.out.contains("build/ holds 1 data file(s) (*.qpx)")) << s.out.toStdString();
    EXPECT_EQ(read(build + "/BOARD1.qpx"), "a run");

    ASSERT_TRUE(write(build + "/options.cfg", "newer settings in the build tree"));
    ASSERT_EQ(s.run("run.sh"), 0) << s.out.toStdString();
    EXPECT_EQ(read(s.folder() + "/options.cfg"), "old settings");
    EXPECT_FALSE(s.out.contains("copied")) << s.out.toStdString();
}

// A user who cannot install the missing packages once saw "Installing: xauth" and then "sudo:
// command not found" (status 127). The set-up names what is missing, says that installing needs
// root and the line to run as root, and fails plainly; with root, or with a sudo that works, it
// installs and says so. Nothing missing: nothing said, nothing run.
TEST(DepsScript, SaysWhatIsMissingAndWhoCanInstallIt) {
    const QString line = "  apt-get update && apt-get install -y cmake ninja-build g++";
    struct Case {
        const char* name;
        const char* uid;
        const char* sudo;   // body of the stand-in sudo; none: there is no sudo
        const char* aptGet; // body of the stand-in apt-get
        bool missing;       // every package is missing, or none is
        int status;
        QStringList said;  // in this order
        QStringList calls; // of apt-get, in this order
    };
    const QString log = R"(echo "apt-get $*" >> "$LOG")";
    const Case cases[] = {
        {"a user without sudo",
         "1000",
         nullptr,
         "",
         true,
         1,
         {"Missing Debian packages (and no sudo to install them): cmake ninja-build",
          "Installing them needs root. As root, run:", line, "then run this command again."},
         {}},
        {"a user whom sudo refuses",
         "1000",
         "echo 'not in the sudoers file' >&2; exit 1",
         "",
         true,
         1,
         {"Installing: cmake", "not in the sudoers file",
          "The missing Debian packages could not be installed: cmake ninja-build",
          "Installing them needs root. As root, run:", line},
         {}},
        {"a user with sudo",
         "1000",
         R"(echo "sudo $1" >> "$LOG"; exec "$@")",
         "",
         true,
         0,
         {"Installing: cmake", "Installed: cmake"},
         {"sudo apt-get", "apt-get update -qq", "sudo env", "apt-get install -y -qq cmake"}},
        {"root",
         "0",
         nullptr,
         "",
         true,
         0,
         {"Installing: cmake", "Installed: cmake"},
         {"apt-get update -qq", "apt-get install -y -qq cmake"}},
        {"root, and the package lists cannot be fetched",
         "0",
         nullptr,
         "exit 100",
         true,
         1,
         {"Installing: cmake", "The missing Debian packages could not be installed: cmake", line},
         {"apt-get update -qq"}},
        {"nothing missing", "1000", nullptr, "", false, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scripts s;
        ASSERT_TRUE(s.valid());
        QFile::remove(s.bin + "/sudo");
        if (c.sudo)
            s.stub("sudo", c.sudo);
        s.stub("id", QStringLiteral(R"([ "$1" = -u ] && echo %1)").arg(c.uid));
        s.stub("apt-get", log + "\n" + c.aptGet);
        if (!c.missing)
            s.stub("dpkg-query", "echo 'install ok installed'");
        for (const char* tool : {"bash", "grep", "env"})
            ASSERT_TRUE(s.keep(tool)) << tool;
        EXPECT_EQ(s.run("deps.sh", {}, {}, true), c.status) << s.out.toStdString();
        qsizetype at = 0;
        for (const QString& words : c.said) {
            const qsizetype found = s.out.indexOf(words, at);
            EXPECT_GE(found, 0) << words.toStdString() << "\n" << s.out.toStdString();
            at = found < 0 ? at : found + words.size();
        }
        if (c.said.isEmpty()) {
            EXPECT_EQ(s.out, QString());
        }
        EXPECT_FALSE(s.out.contains("not found")) << s.out.toStdString();
        const QStringList calls = s.calls();
        ASSERT_EQ(calls.size(), c.calls.size()) << calls.join("\n").toStdString();
        for (qsizetype i = 0; i < calls.size(); ++i)
            EXPECT_TRUE(calls[i].startsWith(c.calls[i])) << calls[i].toStdString();
    }
}
