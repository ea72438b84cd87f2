#include "app/ui/program.h"

#include "app/shutdown_signals.h"
#include "app/ui/frmGraph.h"
#include "app/ui/frmTitle1.h"
#include "device/ui/serial_port.h"
#include "model/app_state.h"
#include "platform/files.h"
#include "platform/single_instance.h"
#include "platform/ui/dialogs_qt.h"

#include <QApplication>
#include <QEvent>
#include <memory>

namespace {
// Sees the graph window's close once nothing holds it back any more (a live-run window that
// holds it sees it first): the end's own steps begin, and what they say is shown.
class EndSteps : public QObject {
  public:
    EndSteps(QtDialogService& dialogs, bool& begun, QObject* parent)
        : QObject(parent), dialogs_(dialogs), begun_(begun) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Close && watched == parent()) {
            begun_ = true;
            dialogs_.endTakesOver();
        }
        return false;
    }

  private:
    QtDialogService& dialogs_;
    bool& begun_;
};
} // namespace

int RunProgram(const ProgramPlaces& places) {
    auto dialogs = std::make_shared<QtDialogService>();
    std::unique_ptr<frmGraph> graph;
    bool graphEnds = false;
    frmTitle1* title = nullptr;
    // The handlers are in place before the lock is taken, so a signal from the moment another
    // copy could see this one running is never lost; it is acted on once an event loop runs.
    // Whatever box is open gives way, its asker goes on as without an answer, and then the
    // program ends as its window's own close ends it.
    ShutdownSignals shutdown([&] {
        dialogs->giveWayToTheEnd([&] {
            if (graph) {
                // The window's own shut-down: the settings written, the port closed, and what a
                // live-run window asks before its run goes asked. Once under way it takes no
                // second close: its message (options.cfg could not be written) has given way.
                if (!graphEnds)
                    graph->close();
            } else if (title) {
                title->abandon(); // still waiting: nothing read, nothing to store
            } else {
                // Before the start window: the start-up's message (the lock could not be made)
                // has given way, and the start ends as that box ends it.
                QCoreApplication::quit();
            }
        });
    });

    // A second copy ends at once, before any window; a lock that cannot be made at all is
    // reported, and the start ends as a failure.
    SingleInstance instance(places.lock);
    if (const auto code = ClaimProgramLock(instance, *dialogs)) {
        shutdown.ignoreFromNowOn();
        return *code;
    }

    auto state = MakeAppState(places.folder.isEmpty() ? files::programFolder() : places.folder);
    state->Dialogs = dialogs;
    if (!places.fixedFolderRoot.isEmpty())
        state->FixedFolderRoot = places.fixedFolderRoot;
    UseSystemSerialPort(*state);

    // The program ends with the graph window's shut-down, whatever other window is still open.
    QApplication::setQuitOnLastWindowClosed(false);
    frmTitle1 startWindow(*state, [&] {
        graph = std::make_unique<frmGraph>(*state);
        graph->installEventFilter(new EndSteps(*dialogs, graphEnds, graph.get()));
        QObject::connect(graph.get(), &frmGraph::programEnded, qApp, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        graph->show();
    });
    title = &startWindow;
    QObject::connect(&startWindow, &frmTitle1::abandoned, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);

    startWindow.show();
    const int code = QApplication::exec();
    title = nullptr;
    shutdown.ignoreFromNowOn();
    return code;
}
