// The test programs' own temporary folder: what a test program and its tests put in the temporary
// folder goes however the program ends. A program the sanitizer ended after a report once left
// its runtime folder and its tests' folders behind, one set for each such end.

#include "support/run_folder.h"
#include "support/short_temporary_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define RUN_UNDER_A_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUN_UNDER_A_SANITIZER 1
#endif
#endif

namespace {

struct Ending {
    const char* name;
    void (*end)(); // none: the tests end and the program returns
    // What the error output then holds, that this end came and no other.
    const char* said = "";
};

#ifdef RUN_UNDER_A_SANITIZER
void readFreedMemory() {
    int* freed = new int(1);
    delete freed;
    int* volatile again = freed; // the compiler may not see through it
    std::exit(*again);
}
void overflowASignedNumber() {
    volatile int largest = INT_MAX;
    const volatile int past = largest + 1;
    std::exit(past);
}
#endif

const Ending kEndings[] = {
    {"ItsTestsEndAndItReturns", nullptr},
    {"ATestCallsExit", [] { std::exit(3); }},
    {"ATestAborts", [] { std::abort(); }},
    {"ATestCrashes", [] { ::raise(SIGSEGV); }},
    {"ItIsAskedToEnd", [] { ::raise(SIGTERM); }},
    {"ItIsInterrupted", [] { ::raise(SIGINT); }},
    // Its output went to a program that has ended (| head).
    {"ItWritesToAPipeNoOneReads", [] { ::raise(SIGPIPE); }},
#ifdef RUN_UNDER_A_SANITIZER
    {"TheSanitizerEndsItAfterAMemoryFault", readFreedMemory, "heap-use-after-free"},
    {"TheSanitizerEndsItAfterUndefinedBehaviour", overflowASignedNumber, "signed integer overflow"},
#endif
};

// The child's part: a test program's start with `temporary` as the machine's temporary folder, a
// folder of a test's in the program's temporary folder (with a folder in it the test left
// read-only), a short folder in a system temporary folder. Their paths go to `made`, one a
// line, before the child ends as `ending` says.
[[noreturn]] void startAndEnd(const QByteArray& temporary, int made, const Ending& ending) {
    qputenv("TMPDIR", temporary);
    {
        const TestRunFolder run;
        QTemporaryDir tests;
        ShortTemporaryDir shortOne;
        const QString readOnly = tests.filePath("left read-only");
        QDir().mkdir(readOnly);
        QFile(readOnly + "/a file").open(QIODevice::WriteOnly);
        QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        for (const QString& path :
             {run.path(), qEnvironmentVariable("XDG_RUNTIME_DIR"), tests.path(), shortOne.path()}) {
            const QByteArray line = QFile::encodeName(path) + '\n';
            if (::write(made, line.constData(), size_t(line.size())) != line.size())
                ::_exit(98);
        }
        ::close(made);
        if (ending.end) {
            ending.end();
            ::_exit(99); // the end did not come
        }
    }
    ::_exit(0);
}

class TestRunFolderGoes : public ::testing::TestWithParam<Ending> {};

TEST_P(TestRunFolderGoes, HoweverTheProgramEnds) {
    const Ending& ending = GetParam();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // Too long for the short folder, which goes to a system temporary folder: the program's
    // temporary folder cannot hold it, and it must go all the same.
    const QString temporary =
        scratch.filePath("a-machine-temporary-folder-too-long-for-the-short-one");
    ASSERT_TRUE(QDir().mkdir(temporary));
    const QString errors = scratch.filePath("error output");
    int made[2];
    ASSERT_EQ(::pipe(made), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(made[0]);
        // What the end says (a signal's, a sanitizer's report) is this test's to read, not to show.
        const int errorOutput = ::open(QFile::encodeName(errors).constData(),
                                       O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (errorOutput < 0 || ::dup2(errorOutput, STDERR_FILENO) < 0)
            ::_exit(97);
        startAndEnd(QFile::encodeName(temporary), made[1], ending);
    }
    ::close(made[1]);
    QByteArray paths;
    char buffer[4096];
    for (ssize_t n; (n = ::read(made[0], buffer, sizeof buffer)) != 0;)
        if (n > 0)
            paths.append(buffer, n);
        else if (errno != EINTR)
            break;
    ::close(made[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    QFile errorFile(errors);
    const QByteArray said = errorFile.open(QIODevice::ReadOnly) ? errorFile.readAll() : "";
    if (ending.end)
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) >= 97)
            << "the child did not end as it should: " << WEXITSTATUS(status) << "\n"
            << said.toStdString();
    else
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said.toStdString();
    EXPECT_TRUE(said.contains(ending.said)) << said.toStdString();

    const QList<QByteArray> folders = paths.trimmed().split('\n');
    ASSERT_EQ(folders.size(), 4) << paths.toStdString();
    for (const QByteArray& folder : folders)
        EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(folder)))
            << folder.toStdString() << " is left";
    EXPECT_TRUE(QDir(temporary).isEmpty())
        << "left in the temporary folder: " << QDir(temporary).entryList().join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Endings, TestRunFolderGoes, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
