#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

// A session logout or Ctrl+C ends the program through the graph window's own shut-down: the
// settings file holds a whole record afterwards.
TEST(ProgramSignals, TermAndIntRunTheWindowsShutDown) {
    for (int sig : {SIGTERM, SIGINT}) {
        QTemporaryDir folder, runtime;
        ASSERT_TRUE(folder.isValid() && runtime.isValid());
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
        // The program keeps options.cfg beside itself when that folder is writable.
        const QString exe = QDir(folder.path()).filePath("tavo-ruroderu");
        ASSERT_TRUE(QFile::copy(RURODERU_EXE, exe));
        const QString settings = QDir(folder.path()).filePath("options.cfg");

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.start(exe, {});
        ASSERT_TRUE(program.waitForStarted(10000));
        // The start window creates the settings file right before it opens the graph window.
        QElapsedTimer clock;
        clock.start();
        while (!QFileInfo::exists(settings) && clock.elapsed() < 20000)
            QTest::qWait(20);
        ASSERT_TRUE(QFileInfo::exists(settings));
        ::kill(pid_t(program.processId()), sig);
        EXPECT_TRUE(program.waitForFinished(20000)) << sig;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << sig;
        EXPECT_EQ(program.exitCode(), 0) << sig;
        EXPECT_EQ(QFileInfo(settings).size(), 1772) << sig;
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }
}
