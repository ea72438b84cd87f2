/*
 * Builds the pop-up as a fixed-size dialog child of the graph window, whose one large button
 * maximises that window. Closing it by any route clears AppState's PopupShown flag, and the widget
 * then deletes itself, so it lives only from one right-button menu to its close.
 */
#include "app/ui/frmPopUpMenu.h"

#include "app/ui/artwork.h"
#include "model/app_state.h"
#include "platform/ui/window_rules.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

frmPopUpMenu::frmPopUpMenu(AppState& state, QWidget* graphWindow)
    : QWidget(graphWindow, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                               Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      s_(state), graph_(graphWindow) {
    setObjectName(QStringLiteral("frmPopUpMenu"));
    EnterPressesNoDefaultButton(*this);
    EscapeClosesIt(*this);
    setWindowTitle(QStringLiteral("Tavo Ruroderu "));
    // The object is destroyed after closeEvent has run, so the flag is always cleared before the
    // widget goes away.
    setAttribute(Qt::WA_DeleteOnClose);
    // 2895 x 1260 twips outside.
    setFixedSize(193, 84 - 20);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 192, 255));
    setPalette(pal);
    setAutoFillBackground(true);

    auto* icon = new QLabel(this);
    icon->setGeometry(8, 8, 33, 33);
    icon->setPixmap(artwork::appIcon().pixmap(33, 33));

    Command1 = new QPushButton(QStringLiteral("Tavo Ruroderu"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(48, 8, 137, 48);
    QFont f = Command1->font();
    f.setPointSize(24);
    f.setBold(true);
    Command1->setFont(f);
    // The caption must still fit the button at 24 points; shrink only as far as needed.
    while (f.pointSize() > 8 && QFontMetrics(f).horizontalAdvance(Command1->text()) > 130) {
        f.setPointSize(f.pointSize() - 1);
        Command1->setFont(f);
    }
    connect(Command1, &QPushButton::clicked, this, &frmPopUpMenu::Command1_Click);
    // The design's width leaves no room for the caption beside the title bar's buttons.
    FitCaption(*this);
}

void frmPopUpMenu::Command1_Click() {
    // With no graph window given, the click does nothing; OR-ing in the flag keeps the window's
    // other state bits.
    if (graph_)
        graph_->setWindowState(graph_->windowState() | Qt::WindowMaximized);
}

void frmPopUpMenu::closeEvent(QCloseEvent* e) {
    // Accepting every close, Escape included, means the flag never stays set for a pop-up that is
    // gone.
    s_.PopupShown = false;
    e->accept();
}
