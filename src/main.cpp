#include "app/command_line.h"
#include "app/graphical_session.h"
#include "app/shutdown_signals.h"
#include "app/ui/artwork.h"
#include "app/ui/frmGraph.h"
#include "app/ui/frmTitle1.h"
#include "device/ui/serial_port.h"
#include "model/app_state.h"
#include "platform/files.h"
#include "platform/single_instance.h"
#include "platform/ui/dialogs_qt.h"

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <cstdio>
#include <memory>
#include <optional>

namespace {
// Closes the message boxes that wait in loops of their own, as their OK would.
void closeModalBoxes() {
    while (QWidget* box = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(box))
            dialog->reject();
        else
            box->close();
        if (QApplication::activeModalWidget() == box)
            break;
    }
}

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

    // The toolkit reaches for its window system here: without a graphical session the guard
    // ends the start with a message that says what is missing, before the lock is taken.
    std::optional<session::StartGuard> startGuard(std::in_place);
    QApplication app(argc, argv);
    startGuard.reset();
    QApplication::setApplicationName(QStringLiteral("tavo-ruroderu"));
    QApplication::setOrganizationName(QStringLiteral("Tavo Ruroderu"));
    QApplication::setWindowIcon(artwork::appIcon());

    // The handlers are in place before the lock is taken, so a signal from the moment another
    // copy could see this one running is never lost; it is acted on once the event loop runs.
    std::unique_ptr<frmGraph> graph;
    frmTitle1* title = nullptr;
    ShutdownSignals shutdown([&] {
        if (graph) {
            // The window's own shut-down. Once it is under way the window takes no second close:
            // what holds it is its message (options.cfg could not be written), which closes, and
            // the shut-down ends as that message's OK would end it.
            if (graph->shutDownUnderWay())
                closeModalBoxes();
            else
                graph->close();
        } else if (title) {
            title->abandon(); // still waiting: nothing read, nothing to store
        } else {
            // Before the start window: the only window is the start-up's message box (the lock
            // could not be made), which waits in a loop of its own. It closes, and the start
            // ends as that box would have ended it.
            closeModalBoxes();
            QCoreApplication::quit();
        }
    });

    // A second copy ends at once, before any window; a lock that cannot be made at all is
    // reported, and the start ends as a failure.
    auto dialogs = std::make_shared<QtDialogService>();
    SingleInstance instance;
    if (const auto code = ClaimProgramLock(instance, *dialogs)) {
        shutdown.ignoreFromNowOn();
        return *code;
    }

    auto state = MakeAppState(files::programFolder());
    state->Dialogs = dialogs;
    UseSystemSerialPort(*state);

    // The program ends with the graph window's shut-down, whatever other window is still open.
    QApplication::setQuitOnLastWindowClosed(false);
    frmTitle1 startWindow(*state, [&] {
        graph = std::make_unique<frmGraph>(*state);
        QObject::connect(graph.get(), &frmGraph::programEnded, &app, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        graph->show();
    });
    title = &startWindow;
    QObject::connect(&startWindow, &frmTitle1::abandoned, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);

    startWindow.show();
    const int code = app.exec();
    title = nullptr;
    shutdown.ignoreFromNowOn();
    return code;
}
