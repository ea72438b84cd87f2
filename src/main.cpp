#include "app/app_state.h"
#include "app/artwork.h"
#include "app/frmGraph.h"
#include "app/frmTitle1.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/single_instance.h"

#include <QApplication>
#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tavo-ruroderu"));
    QApplication::setOrganizationName(QStringLiteral("Tavo Ruroderu"));
    QApplication::setWindowIcon(artwork::appIcon());

    // A second copy ends at once, before any window.
    SingleInstance instance;
    if (!instance.acquire())
        return 0;

    auto state = MakeAppState(files::programFolder());
    state->Dialogs = std::make_shared<QtDialogService>();

    std::unique_ptr<frmGraph> graph;
    frmTitle1 title(*state, [&] {
        graph = std::make_unique<frmGraph>(*state);
        graph->show();
    });
    title.show();
    return app.exec();
}
