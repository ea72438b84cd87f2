#include "app/command_line.h"
#include "app/graphical_session.h"
#include "app/ui/artwork.h"
#include "app/ui/program.h"

#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <optional>

namespace {
void print(std::FILE* to, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
}
} // namespace

int main(int argc, char** argv) {
    // The command line is settled before anything needs a display, so --help works anywhere
    // and a refused line opens no window and takes no lock.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    switch (const cmdline::Decision d = cmdline::Decide(arguments); d.action) {
    case cmdline::Action::Help:
        print(stdout, cmdline::Usage());
        return 0;
    case cmdline::Action::Refuse:
        print(stderr, cmdline::RefusalText(d.refused));
        return cmdline::kUsageStatus;
    case cmdline::Action::Run:
        break;
    }

    // A display or screen number the toolkit would crash on, or take for another one, is
    // refused by name before it starts.
    if (const QString refused = session::RefusalBeforeStart(session::Environment::current());
        !refused.isEmpty()) {
        print(stderr, refused);
        return session::kNoSessionStatus;
    }
    // The toolkit reaches for its window system here: without a graphical session the guard
    // ends the start with a message that says what is missing, before the lock is taken.
    std::optional<session::StartGuard> startGuard(std::in_place);
    QApplication app(argc, argv);
    startGuard.reset();
    QApplication::setApplicationName(QStringLiteral("tavo-ruroderu"));
    QApplication::setOrganizationName(QStringLiteral("Tavo Ruroderu"));
    QApplication::setWindowIcon(artwork::appIcon());

    return RunProgram();
}
