#include "app/artwork.h"
#include "app/frmGraph.h"
#include "app/frmTitle1.h"
#include "device/serial_port.h"
#include "model/app_state.h"
#include "platform/dialogs_qt.h"
#include "platform/files.h"
#include "platform/single_instance.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// SIGTERM and SIGINT are turned into a byte on a socket pair, so the shut-down runs on the event
// loop like a close of the window, never inside the signal handler.
int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[0], &byte, 1);
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tavo-ruroderu"));
    QApplication::setOrganizationName(QStringLiteral("Tavo Ruroderu"));
    QApplication::setWindowIcon(artwork::appIcon());

    // The handlers are in place before the lock is taken, so a signal from the moment another
    // copy could see this one running is never lost; it is acted on once the event loop runs.
    std::unique_ptr<frmGraph> graph;
    frmTitle1* title = nullptr;
    std::unique_ptr<QSocketNotifier> notifier;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
        notifier = std::make_unique<QSocketNotifier>(signalPipe[1], QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, &app, [&] {
            char byte;
            [[maybe_unused]] const auto n = ::read(signalPipe[1], &byte, 1);
            if (graph) {
                graph->close(); // the window's own shut-down
            } else if (title) {
                title->abandon(); // still waiting: nothing read, nothing to store
            } else {
                // Before the start window: the only window is the start-up's message box (the
                // lock could not be made), which waits in a loop of its own. It closes, and the
                // start ends as that box would have ended it.
                while (QWidget* box = QApplication::activeModalWidget()) {
                    if (auto* dialog = qobject_cast<QDialog*>(box))
                        dialog->reject();
                    else
                        box->close();
                    if (QApplication::activeModalWidget() == box)
                        break;
                }
                QCoreApplication::quit();
            }
        });
        struct sigaction sa {};
        sa.sa_handler = onSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &sa, nullptr);
        sigaction(SIGINT, &sa, nullptr);
    }

    // A second copy ends at once, before any window; a lock that cannot be made at all is
    // reported, and the start ends as a failure.
    auto dialogs = std::make_shared<QtDialogService>();
    SingleInstance instance;
    if (const auto code = ClaimProgramLock(instance, *dialogs))
        return *code;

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
    return code;
}
