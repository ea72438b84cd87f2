#include "app/frmGraph.h"

#include "app/app_state.h"
#include "app/artwork.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>

frmGraph::frmGraph(AppState& state, QWidget* parent) : QMainWindow(parent), s_(state) {
    setObjectName(QStringLiteral("frmGraph"));
    setWindowTitle(caption());
    setWindowIcon(artwork::appIcon());
    resize(1100, 760);

    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    QAction* exitAct = file->addAction(QStringLiteral("Exit"));
    exitAct->setObjectName(QStringLiteral("mnuFileExit"));
    connect(exitAct, &QAction::triggered, this, &QWidget::close);

    Timer2.setSingleShot(true);
    Timer2.setInterval(100);
    connect(&Timer2, &QTimer::timeout, this, &frmGraph::Timer2Timer);

    FormLoad();
    Timer2.start();
}

QString frmGraph::caption() {
    return QStringLiteral("Tavo Ruroderu v3.10") + QString(38, u' ') +
           QStringLiteral("*** Graph Display ***") + QString(44, u' ') +
           QStringLiteral("www.tavo-ruroderu.example");
}

void frmGraph::FormLoad() {
    if (QScreen* screen = QApplication::primaryScreen()) {
        const QRect g = screen->availableGeometry();
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }
    auto& g = s_.Graph;
    g.CursorStep = 0;
    g.ZoomLevel = 0;
    g.ZoomInMode = false;
    g.ZoomOutMode = false;
    g.TrackLineX = 0;
    g.CursorX.fill(0);
    for (int l = 1; l <= 10; ++l) {
        s_.Options.CurveShow(1, l) = -1;
        for (int r = 2; r <= 7; ++r)
            s_.Options.CurveShow(r, l) = 0;
    }
    s_.ShownSlotMask = QStringLiteral("100000000");
    s_.ActiveSlot = 0;
    s_.Live.LiveRunActive = false;
    s_.Live.LiveRunEnded = false;
    g.ViewResetPending = false;
}

void frmGraph::FormActivate() {
    const auto& g = s_.Graph;
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (g.ZoomInMode)
        shape = Qt::SizeAllCursor;
    else if (g.ZoomOutMode)
        shape = Qt::ForbiddenCursor;
    else if (g.CursorStep != 0)
        shape = Qt::WhatsThisCursor;
    setCursor(shape);
}

void frmGraph::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void frmGraph::Timer2Timer() { Timer2.stop(); }

void frmGraph::closeEvent(QCloseEvent* e) {
    WriteSettingsFile(s_);
    e->accept();
}
