#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    ASSERT_TRUE(second.waitForStarted(10000));
    // A copy that got past the lock would open the graph window and run until closed: ending by
    // itself shows that it stopped at the lock (the wait is generous for a loaded machine).
    EXPECT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    if (second.state() != QProcess::NotRunning) {
        second.kill();
        second.waitForFinished();
    }
}
