#pragma once
// What the program makes of its command line. It is worked from its windows alone and takes no
// arguments: --help prints its usage, and anything else is refused, as command-line programs
// do, before a window is opened or the single-copy lock is taken.

#include <QString>
#include <QStringList>

namespace cmdline {

enum class Action {
    Run,    // no arguments: start the program
    Help,   // print Usage() on the standard output, status 0
    Refuse, // print RefusalText() on the error output, status 2
};

struct Decision {
    Action action = Action::Run;
    QString refused; // the first argument (Refuse only)
};

// `arguments` without the program's own name.
Decision Decide(const QStringList& arguments);

// What --help prints.
QString Usage();
// What a refused argument gives: what is wrong with it, then the usage.
QString RefusalText(const QString& refused);

// The status a refused command line ends with, as command-line programs end on a usage error.
constexpr int kUsageStatus = 2;

} // namespace cmdline
