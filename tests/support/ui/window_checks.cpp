#include "support/ui/window_checks.h"

#include "platform/ui/folder_lists.h"
#include "platform/ui/panel_widgets.h"
#include "platform/ui/window_rules.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

namespace {

QString nameOf(const QWidget& w, const QString& text) {
    const QString name = w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className())
                                                  : w.objectName();
    return QStringLiteral("%1 \"%2\"").arg(name, text);
}

// Widgets whose inner parts are drawn by the widget itself and are not texts of the window.
bool insideCompound(const QWidget& w, const QWidget& window) {
    for (const QWidget* p = w.parentWidget(); p && p != &window; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QLineEdit*>(p) ||
            qobject_cast<const QToolBar*>(p))
            return true;
    return false;
}

// The text a widget shows, or nothing when it shows none that could be cut.
std::optional<QString> shownText(const QWidget& w) {
    if (const auto* l = qobject_cast<const QLabel*>(&w)) {
        if (l->text().isEmpty() || !l->pixmap().isNull())
            return std::nullopt;
        return l->text();
    }
    if (qobject_cast<const QToolButton*>(&w))
        return std::nullopt;
    if (const auto* b = qobject_cast<const QAbstractButton*>(&w))
        return b->text();
    if (const auto* g = qobject_cast<const QGroupBox*>(&w)) {
        if (g->title().isEmpty())
            return std::nullopt;
        return g->title();
    }
    return std::nullopt;
}

// "<what>needs WxH, has WxH" when `have` falls short of `need` either way, else nothing.
std::optional<QString> shortOfRoom(const QString& what, QSize need, QSize have) {
    if (have.width() >= need.width() && have.height() >= need.height())
        return std::nullopt;
    return what + QStringLiteral("needs %1x%2, has %3x%4")
                      .arg(need.width())
                      .arg(need.height())
                      .arg(have.width())
                      .arg(have.height());
}

// What is wrong with the size of a text widget, or nothing.
std::optional<QString> cut(const QWidget& w) {
    const QSize have = w.size();
    if (const auto* e = qobject_cast<const ElidedLabel*>(&w)) {
        // It draws what fits its width with an ellipsis: what it needs is the few characters it
        // can shrink to and the height of its line (the baseline row of the size hint aside).
        return shortOfRoom(QString(), {e->minimumSizeHint().width(), e->sizeHint().height() - 1},
                           have);
    }
    if (const auto* l = qobject_cast<const QLabel*>(&w)) {
        if (l->wordWrap()) {
            // The longest word must fit the width, the lines the height.
            if (have.width() < l->minimumSizeHint().width())
                return QStringLiteral("a word is wider than its box");
            if (have.height() < l->heightForWidth(have.width()))
                return QStringLiteral("its lines are taller than its box");
            return std::nullopt;
        }
        // The size hint's height counts the baseline as a line of its own (QFontMetrics::height
        // is ascent + descent + 1); no glyph is drawn there.
        return shortOfRoom(QString(), l->sizeHint() - QSize(0, 1), have);
    }
    if (const auto* b = qobject_cast<const QPushButton*>(&w)) {
        // A push button's size hint has a generous minimum; what counts is its text area.
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const QRect area = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        const QFontMetrics fm(b->font());
        const int need = fm.horizontalAdvance(b->text());
        if (area.width() < need || area.height() < fm.height())
            return QStringLiteral("its text needs %1x%2, the button's text area is %3x%4")
                .arg(need)
                .arg(fm.height())
                .arg(area.width())
                .arg(area.height());
        return std::nullopt;
    }
    if (qobject_cast<const QCheckBox*>(&w) || qobject_cast<const QRadioButton*>(&w)) {
        // What counts is the text area beside the indicator and the indicator itself.
        const auto* b = static_cast<const QAbstractButton*>(&w);
        const bool check = qobject_cast<const QCheckBox*>(&w) != nullptr;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const QRect area = b->style()->subElementRect(
            check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, b);
        const QRect mark = b->style()->subElementRect(
            check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &opt, b);
        const QFontMetrics fm(b->font());
        const QSize need(fm.horizontalAdvance(b->text()), fm.ascent() + fm.descent());
        if (!b->rect().contains(mark))
            return QStringLiteral("its box is cut");
        if (b->text().isEmpty())
            return std::nullopt;
        return shortOfRoom(QStringLiteral("its text "), need, area.size());
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(&w)) {
        const QFontMetrics fm(g->font());
        if (have.width() < fm.horizontalAdvance(g->title()) + 2 * fm.averageCharWidth())
            return QStringLiteral("its title is wider than the frame");
        return std::nullopt;
    }
    return shortOfRoom(QString(), w.sizeHint(), have);
}

// The innermost holder of `w`, up to the window, whose edge cuts through `w` or hides it: a
// panel lets through only what lies inside it, whatever lies between (an area inside a scroll
// area's viewport, a grid larger than the frame that holds it).
const QWidget* runsOutOf(const QWidget& w, const QWidget& window) {
    for (const QWidget* holder = w.parentWidget(); holder; holder = holder->parentWidget()) {
        const QRect text(w.mapTo(holder, QPoint(0, 0)), w.size());
        if (!holder->rect().contains(text))
            return holder;
        if (holder == &window)
            break;
    }
    return nullptr;
}

bool isAncestor(const QWidget& maybe, const QWidget& w) {
    for (const QWidget* p = w.parentWidget(); p; p = p->parentWidget())
        if (p == &maybe)
            return true;
    return false;
}

// A panel laid over the panel that holds `w` (a frame drawn later at some level of `w`'s
// ancestors, with a background of its own) hides what lies under it. A text wholly under such a
// panel is hidden with its part of the panel beneath, as a view means it; a text the panel
// covers in part reads as a fragment ("d Display" for "Simulate and Display").
std::optional<QString> partlyCoveredBy(const QWidget& w, const QWidget& window) {
    const QWidget* child = w.parentWidget();
    if (!child || child == &window)
        return std::nullopt; // texts of one holder are checked against each other above
    for (const QWidget* holder = child->parentWidget(); holder;
         child = holder, holder = holder->parentWidget()) {
        const QRect text(w.mapTo(holder, QPoint(0, 0)), w.size());
        bool above = false;
        for (const QObject* o : holder->children()) {
            if (o == child) {
                above = true;
                continue;
            }
            const auto* other = qobject_cast<const QWidget*>(o);
            if (!above || !other || !other->isVisibleTo(&window) || other->isWindow() ||
                !other->autoFillBackground())
                continue;
            const QRect over = other->geometry().intersected(text);
            if (!over.isEmpty() && over != text)
                return nameOf(*other, shownText(*other).value_or(QString()));
        }
        if (holder == &window)
            break;
    }
    return std::nullopt;
}

} // namespace

std::vector<QString> TextFaults(const QWidget& window) {
    // Texts set since the window was shown are laid out as the event loop would lay them out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    std::vector<QString> faults;
    const QList<QWidget*> all = window.findChildren<QWidget*>();
    for (const QWidget* w : all) {
        if (!w->isVisibleTo(&window) || w->isWindow() || insideCompound(*w, window))
            continue;
        const auto text = shownText(*w);
        if (!text)
            continue;
        if (const auto why = cut(*w))
            faults.push_back(nameOf(*w, *text) + QStringLiteral(" is cut: ") + *why);
        const QWidget* holder = w->parentWidget();
        if (const QWidget* edge = runsOutOf(*w, window))
            faults.push_back(nameOf(*w, *text) + QStringLiteral(" runs out of ") +
                             nameOf(*edge, QString()));
        if (const auto panel = partlyCoveredBy(*w, window))
            faults.push_back(nameOf(*w, *text) + QStringLiteral(" is partly covered by ") + *panel);
        if (!holder)
            continue;
        for (const QWidget* other : holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == w || !other->isVisibleTo(&window) || other->isWindow() ||
                isAncestor(*other, *w) || isAncestor(*w, *other))
                continue;
            // Each pair of texts is reported once. Panels are frames laid over one another on
            // purpose (a view shows one above the other); their contents are what is checked.
            if (shownText(*other) && other < w)
                continue;
            if (qobject_cast<const QGroupBox*>(w) && qobject_cast<const QGroupBox*>(other))
                continue;
            if (w->geometry().intersects(other->geometry()))
                faults.push_back(nameOf(*w, *text) + QStringLiteral(" is overlapped by ") +
                                 nameOf(*other, shownText(*other).value_or(QString())));
        }
    }
    return faults;
}

::testing::AssertionResult ShowsItsTextWhole(const QLineEdit& box) {
    QStyleOptionFrame frame;
    frame.initFrom(&box);
    frame.rect = box.rect();
    frame.lineWidth =
        box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, &box) : 0;
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    if (box.isReadOnly())
        frame.state |= QStyle::State_ReadOnly;
    // The text area as the box paints it: its contents less its text margins, less the two
    // pixels it leaves at either side of the text.
    const QRect contents = box.style()
                               ->subElementRect(QStyle::SE_LineEditContents, &frame, &box)
                               .marginsRemoved(box.textMargins());
    const int room = contents.width() - 2 * 2;
    const int cursor = box.style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, &box);
    const int need = QFontMetrics(box.font()).horizontalAdvance(box.text()) + 1 + cursor;
    if (need <= room)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << box.objectName().toStdString() << " \"" << box.text().toStdString() << "\" needs "
           << need << " px, its text area is " << room << " px (the box " << box.width() << ")";
}

::testing::AssertionResult StaysWith(const QWidget& window, const QWidget& opener) {
    if (window.windowType() != Qt::Dialog)
        return ::testing::AssertionFailure()
               << window.objectName().toStdString() << " is not a dialog-type window";
    const QWindow* handle = window.windowHandle();
    const QWindow* owner = opener.window()->windowHandle();
    if (!handle || !owner)
        return ::testing::AssertionFailure() << "no native window yet";
    if (handle->transientParent() != owner) {
        const QWidget* by = OpenerOf(window);
        return ::testing::AssertionFailure()
               << window.objectName().toStdString() << " stays with "
               << (by ? by->objectName().toStdString() : std::string("nothing")) << ", not with "
               << opener.window()->objectName().toStdString();
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CaptionFits(const QWidget& window) {
    const int need = CaptionWidth(window);
    if (window.width() < need)
        return ::testing::AssertionFailure()
               << "caption \"" << window.windowTitle().toStdString() << "\" needs " << need
               << " px, the window is " << window.width();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ReadsCleanly(const QWidget& window) {
    const std::vector<QString> faults = TextFaults(window);
    const ::testing::AssertionResult caption = CaptionFits(window);
    if (faults.empty() && caption)
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult r = ::testing::AssertionFailure();
    r << window.objectName().toStdString() << ":";
    for (const QString& f : faults)
        r << "\n  " << f.toStdString();
    if (!caption)
        r << "\n  " << caption.message();
    return r;
}

::testing::AssertionResult OpenedByAndReadsCleanly(QWidget& window, const QWidget& opener) {
    window.show();
    if (window.parentWidget() != &opener)
        return ::testing::AssertionFailure()
               << window.objectName().toStdString() << " is not kept by "
               << opener.objectName().toStdString();
    if (::testing::AssertionResult r = StaysWith(window, opener); !r)
        return r;
    return ReadsCleanly(window);
}

::testing::AssertionResult ListsTheDrives(QComboBox& drives, const QString& folder,
                                          const std::function<QString()>& shownFolder) {
    QStringList listed;
    for (int i = 0; i < drives.count(); ++i)
        listed << drives.itemText(i);
    const QStringList roots = folders::DriveRoots();
    if (listed != roots)
        return ::testing::AssertionFailure() << "drives " << listed.join(u' ').toStdString()
                                             << ", not " << roots.join(u' ').toStdString();
    const QString holding = QStorageInfo(folder).rootPath();
    if (drives.currentText() != holding)
        return ::testing::AssertionFailure()
               << "drive " << drives.currentText().toStdString() << " chosen for "
               << folder.toStdString() << ", not " << holding.toStdString();
    for (int i = 0; i < drives.count(); ++i) {
        if (i == drives.currentIndex() || !QDir(roots[i]).isReadable())
            continue;
        drives.setCurrentIndex(i);
        const QString shown = QDir::cleanPath(QDir::fromNativeSeparators(shownFolder()));
        if (shown != QDir::cleanPath(roots[i]))
            return ::testing::AssertionFailure()
                   << "choosing " << roots[i].toStdString() << " shows " << shown.toStdString();
        break;
    }
    return ::testing::AssertionSuccess();
}

QString ShownRowText(const QListWidget& list, int row) {
    const QListWidgetItem* item = list.item(row);
    if (!item)
        return {};
    // Item views set their text inside a margin of the focus frame's width, plus one.
    const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    const int room = list.visualItemRect(item).width() - 2 * margin;
    return QFontMetrics(list.font()).elidedText(item->text(), list.textElideMode(), room);
}

void PressEnterOn(QListWidget& list, int row) {
    list.setCurrentRow(row);
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Return);
}

void DoubleClickOn(QListWidget& list, int row) {
    // As the window system delivers one: a click, then a press that comes as a double-click.
    const QPoint at = list.visualItemRect(list.item(row)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mousePress(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

::testing::AssertionResult ListNamesKeepTheirEnds(const QWidget& window) {
    const QString ellipsis(QChar(0x2026));
    QStringList faults;
    for (const QListWidget* list : window.findChildren<QListWidget*>()) {
        if (!list->isVisible())
            continue;
        for (int row = 0; row < list->count(); ++row) {
            const QString name = list->item(row)->text();
            const QRect at = list->visualItemRect(list->item(row));
            if (at.right() >= list->viewport()->width()) {
                faults << QStringLiteral("%1 runs %2 px beyond its list %3")
                              .arg(name)
                              .arg(at.right() + 1 - list->viewport()->width())
                              .arg(list->objectName());
                continue;
            }
            const QString shown = ShownRowText(*list, row);
            const QString end = shown.section(ellipsis, -1);
            if (shown != name && (end.size() < 8 || !name.endsWith(end)))
                faults
                    << QStringLiteral("%1 shows as %2 in %3").arg(name, shown, list->objectName());
        }
    }
    if (faults.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << faults.join(QStringLiteral("; ")).toStdString();
}

::testing::AssertionResult NoButtonLooksDefault(QWidget& window) {
    QStringList faults;
    QWidget* focused = QApplication::focusWidget();
    for (QPushButton* b : window.findChildren<QPushButton*>()) {
        if (b->window() != &window || !b->isVisible())
            continue;
        if (b->isEnabled() && b->focusPolicy() != Qt::NoFocus)
            b->setFocus(Qt::TabFocusReason);
        if (b->autoDefault() || b->isDefault())
            faults << QStringLiteral("%1 is %2")
                          .arg(b->text(), b->isDefault() ? QStringLiteral("the default")
                                                         : QStringLiteral("auto default"));
    }
    if (focused)
        focused->setFocus(Qt::OtherFocusReason);
    if (faults.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << faults.join(QStringLiteral("; ")).toStdString();
}

::testing::AssertionResult BoxesThatTakeNoTypingLookSo(const QWidget& window) {
    QStringList faults;
    const QColor typing = QApplication::palette().color(QPalette::Base);
    for (const QLineEdit* box : window.findChildren<QLineEdit*>()) {
        if (!box->isVisible() || !box->isReadOnly() || insideCompound(*box, window))
            continue;
        const bool ownFace = box->palette().color(QPalette::Base) != typing ||
                             box->styleSheet().contains(QStringLiteral("background"));
        if (!ownFace)
            faults << box->objectName();
    }
    if (faults.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "read-only boxes that look as if they took typing: "
                                         << faults.join(QStringLiteral(", ")).toStdString();
}

::testing::AssertionResult ClosesOnEscape(QWidget& window) {
    const QPointer<QWidget> alive(&window);
    QWidget* at = window.focusWidget() ? window.focusWidget() : &window;
    const std::string where = at->objectName().toStdString();
    QTest::keyClick(at, Qt::Key_Escape);
    if (alive && alive->isVisible())
        return ::testing::AssertionFailure()
               << window.objectName().toStdString() << " stays open on Escape in " << where;
    return ::testing::AssertionSuccess();
}
