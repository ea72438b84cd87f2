/*
 * Builds a map from a path of object names to a text of what each visible control shows, and diffs
 * two such maps. collect walks the widget tree from the top window. It names each child by its
 * object name or, for an unnamed control that shows something, by its class name, and adds "#n"
 * for later siblings of that name. ShownDifferences walks both sorted maps in step, as a merge
 * does.
 */
#include "support/ui/shown_controls.h"

#include "platform/ui/panel_widgets.h"
#include "platform/ui/picture_box.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCryptographicHash>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace {

// The colour of a text that is shown, and the background a control paints.
QString colours(const QWidget& w, const QString& text) {
    const QPalette& p = w.palette();
    // An empty text gives "-", so its foreground colour does not count. The background is added
    // only when the widget fills it, as in "#000000/#ffffff".
    QString c = text.isEmpty() ? QStringLiteral("-") : p.color(w.foregroundRole()).name();
    if (w.autoFillBackground())
        c += u'/' + p.color(w.backgroundRole()).name();
    return c;
}

QString pixels(const PictureBox& b) {
    const QImage& img = b.image();
    // Pixels are summarised by size and the first 12 hex digits of an MD5 of the raw bytes, so
    // images with equal bytes compare equal.
    const QByteArray bytes(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes());
    return QStringLiteral("%1x%2 %3")
        .arg(img.width())
        .arg(img.height())
        .arg(QString::fromLatin1(
            QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().left(12)));
}

QString enabled(const QWidget& w) {
    return w.isEnabled() ? QString() : QStringLiteral(" (disabled)");
}

// What the user sees of one control; empty for a widget that is only a container.
QString shown(const QWidget& w) {
    // The first cast that matches decides the description, so the order of these tests matters.
    if (const auto* e = qobject_cast<const ElidedLabel*>(&w))
        return QStringLiteral("\"%1\" shown \"%2\" %3")
            .arg(e->text(), e->shownText(), colours(w, e->shownText()));
    if (const auto* l = qobject_cast<const QLabel*>(&w))
        return QStringLiteral("\"%1\" %2").arg(l->text(), colours(w, l->text()));
    if (const auto* e = qobject_cast<const QLineEdit*>(&w))
        return QStringLiteral("\"%1\"").arg(e->text()) + enabled(w);
    if (const auto* b = qobject_cast<const QAbstractButton*>(&w))
        return QStringLiteral("\"%1\"%2")
                   .arg(b->text(), b->isCheckable() ? (b->isChecked() ? QStringLiteral(" on")
                                                                      : QStringLiteral(" off"))
                                                    : QString()) +
               enabled(w);
    if (const auto* c = qobject_cast<const QComboBox*>(&w))
        return QStringLiteral("\"%1\" of %2").arg(c->currentText()).arg(c->count()) + enabled(w);
    if (const auto* g = qobject_cast<const QGroupBox*>(&w))
        return QStringLiteral("\"%1\"").arg(g->title());
    if (const auto* p = qobject_cast<const PictureBox*>(&w))
        return pixels(*p) + u' ' + p->BackColor.name();
    if (const auto* s = qobject_cast<const QScrollBar*>(&w))
        return QStringLiteral("%1 of %2..%3").arg(s->value()).arg(s->minimum()).arg(s->maximum()) +
               enabled(w);
    return {};
}

void collect(const QWidget& top, const QWidget& w, const QString& path, ShownControls& out) {
    // A control without a name of its own is named by its kind and its place among the children
    // of that kind, shown or not, so that two windows built alike name it alike.
    std::map<QString, int> seen;
    for (const QObject* o : w.children()) {
        const auto* child = qobject_cast<const QWidget*>(o);
        if (!child || child->isWindow())
            continue;
        const QString s = shown(*child);
        QString name = child->objectName();
        if (name.isEmpty() && !s.isEmpty())
            name = QString::fromLatin1(child->metaObject()->className());
        // The counter covers every sibling of that name, hidden ones too, so a control keeps its
        // #n when a sibling before it is hidden.
        const int n = name.isEmpty() ? 0 : seen[name]++;
        // Children of a hidden child are never visited, so a hidden panel adds nothing to the map.
        if (!child->isVisibleTo(&top))
            continue;
        // An unnamed child that shows nothing adds no path segment, and its children are named
        // under the parent's path.
        QString at = path;
        if (!name.isEmpty()) {
            at = path.isEmpty() ? name : path + u'/' + name;
            if (n > 0)
                at += u'#' + QString::number(n);
            if (!s.isEmpty())
                out[at] = s;
        }
        collect(top, *child, at, out);
    }
}

} // namespace

ShownControls ShownControlsOf(const QWidget& top) {
    ShownControls out;
    collect(top, top, QString(), out);
    return out;
}

QStringList ShownDifferences(const ShownControls& a, const ShownControls& b,
                             const std::function<bool(const QString& name)>& kept) {
    QStringList out;
    auto it = a.begin();
    auto jt = b.begin();
    auto add = [&](const QString& name, const QString& x, const QString& y) {
        // An empty `kept` leaves nothing out.
        if (!kept || !kept(name))
            out << QStringLiteral("%1: %2 | %3").arg(name, x, y);
    };
    const QString none = QStringLiteral("(not shown)");
    while (it != a.end() || jt != b.end()) {
        // Both maps are ordered by name, so the smaller current key lies on one side only. For
        // example, a {A, C} against b {B, C} gives "A: .. | (not shown)", then "B: (not shown) |
        // ..", then compares C.
        if (jt == b.end() || (it != a.end() && it->first < jt->first)) {
            add(it->first, it->second, none);
            ++it;
        } else if (it == a.end() || jt->first < it->first) {
            add(jt->first, none, jt->second);
            ++jt;
        } else {
            if (it->second != jt->second)
                add(it->first, it->second, jt->second);
            ++it;
            ++jt;
        }
    }
    return out;
}
