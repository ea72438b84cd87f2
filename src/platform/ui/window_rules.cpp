#include "platform/ui/window_rules.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>
#include <QWindow>

void KeepWithOpener(QWidget& window, QWidget& opener) {
    QWidget* owner = opener.window();
    if (owner == &window)
        return;
    const bool shown = window.isVisible();
    if (window.windowType() != Qt::Dialog) {
        // Changing the type re-creates the native window, hidden.
        window.setWindowFlags((window.windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    }
    owner->winId();
    window.winId();
    QWindow* handle = window.windowHandle();
    if (!handle || handle->transientParent() == owner->windowHandle()) {
        if (shown && !window.isVisible())
            window.show();
        return;
    }
    handle->setTransientParent(owner->windowHandle());
    if (shown && window.isVisible()) {
        // The window manager reads the owner when the window is mapped.
        const QPoint at = window.pos();
        window.hide();
        window.move(at);
    }
    if (shown)
        window.show();
}

void ShowWithOpener(QWidget& window, QWidget& opener) {
    KeepWithOpener(window, opener);
    window.show();
    window.raise();
    window.activateWindow();
}

QWidget* OpenerOf(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    const QWindow* parent = handle ? handle->transientParent() : nullptr;
    if (!parent)
        return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == parent)
            return w;
    return nullptr;
}

int CaptionWidth(const QWidget& window) {
    // Window managers set captions in a bold face, often a point larger than the application's;
    // the icon, three buttons, the paddings and the frame take about eight lines' height.
    QFont bold = QApplication::font();
    bold.setBold(true);
    if (bold.pointSizeF() > 0)
        bold.setPointSizeF(bold.pointSizeF() + 1);
    const QFontMetrics fm(bold);
    return fm.horizontalAdvance(window.windowTitle()) + 8 * fm.height();
}

void FitCaption(QWidget& window) {
    const int need = CaptionWidth(window);
    const int added = need - window.width();
    if (window.maximumWidth() < need)
        window.setMaximumWidth(need);
    if (window.minimumWidth() < need)
        window.setMinimumWidth(need);
    if (added <= 0)
        return;
    window.resize(need, window.height());
    // Controls placed by hand stay centred in the wider window; a layout places its own.
    if (!window.layout())
        for (QWidget* c : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!c->isWindow())
                c->move(c->x() + added / 2, c->y());
}

namespace {
// No button of the window is, or becomes, its default. A message box it owns keeps its own.
void noDefaultButtons(const QWidget& window) {
    for (QPushButton* b : window.findChildren<QPushButton*>()) {
        if (b->window() != &window)
            continue;
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

// On the window itself: what reaches it of Enter is what no box, list or button took.
class EnterEndsWhereItIsPressed : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // A dialog picks its default among its auto-default buttons right after its show event.
        if (e->type() == QEvent::Show && watched == parent()) {
            noDefaultButtons(*static_cast<QWidget*>(watched));
            return QObject::eventFilter(watched, e);
        }
        if (e->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, e);
        const auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return QObject::eventFilter(watched, e);
        e->accept();
        // As Space: a held key presses the button once.
        auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (button && !key->isAutoRepeat() && button->window() == watched && button->isEnabled() &&
            button->isVisible())
            button->click();
        return true;
    }
};

// On the window itself, as a dialog's own key handling: what reaches it of Escape closes it.
class EscapeCloses : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || watched != parent() ||
            !static_cast<QKeyEvent*>(e)->matches(QKeySequence::Cancel))
            return QObject::eventFilter(watched, e);
        e->accept();
        static_cast<QWidget*>(watched)->close();
        return true;
    }
};
} // namespace

void EnterPressesNoDefaultButton(QWidget& window) {
    noDefaultButtons(window);
    window.installEventFilter(new EnterEndsWhereItIsPressed(&window));
}

void EscapeClosesIt(QWidget& window) {
    window.installEventFilter(new EscapeCloses(&window));
}
