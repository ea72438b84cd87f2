/*
 * Checks how the program reads its command line: Decide turns the argument list into an action and
 * the argument it refuses, RefusalText builds the message for that refusal, and Usage gives the
 * help text both tests compare against.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {
// One table row: the arguments given, the action expected and the argument expected as refused,
// empty when nothing is refused.
struct Case {
    const char* name;
    QStringList arguments;
    cmdline::Action action;
    QString refused;
};
} // namespace

// The program takes no arguments: --help wherever it stands asks for the usage, anything else is
// refused by its first argument.
TEST(CommandLine, TakesNothingButHelp) {
    const Case cases[] = {
        {"none", {}, cmdline::Action::Run, {}},
        {"help", {"--help"}, cmdline::Action::Help, {}},
        {"help after another", {"--bogus", "--help"}, cmdline::Action::Help, {}},
        {"an unknown option", {"--bogus"}, cmdline::Action::Refuse, "--bogus"},
        {"a short option", {"-h"}, cmdline::Action::Refuse, "-h"},
        {"a toolkit option", {"-platform", "offscreen"}, cmdline::Action::Refuse, "-platform"},
        {"a data file", {"run.qpx"}, cmdline::Action::Refuse, "run.qpx"},
        {"an empty argument", {""}, cmdline::Action::Refuse, ""},
    };
    for (const Case& c : cases) {
        const cmdline::Decision d = cmdline::Decide(c.arguments);
        EXPECT_EQ(d.action, c.action) << c.name;
        EXPECT_EQ(d.refused.toStdString(), c.refused.toStdString()) << c.name;
    }
}

TEST(CommandLine, ARefusalNamesTheArgumentAndShowsTheUsage) {
    // The wording differs for an option such as --bogus and a plain argument such as run.qpx, but
    // both lines carry the program name, quote the argument and end with the full usage.
    const QString option = cmdline::RefusalText("--bogus");
    EXPECT_TRUE(option.startsWith("tavo-ruroderu: unknown option '--bogus'\n"))
        << option.toStdString();
    EXPECT_TRUE(option.endsWith(cmdline::Usage()));
    const QString argument = cmdline::RefusalText("run.qpx");
    EXPECT_TRUE(argument.startsWith("tavo-ruroderu: unexpected argument 'run.qpx'\n"))
        << argument.toStdString();
    EXPECT_TRUE(cmdline::Usage().contains("takes no arguments"));
}
