#include "platform/ui/panel_widgets.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

namespace ui {

void setTextColor(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

QColor textColor(const QWidget* w) {
    return w->palette().color(QPalette::WindowText);
}

void setBackColor(QWidget* w, const QColor& c) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
}

QLabel* makeLabel(QWidget* parent, const QString& text, const QString& name) {
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

QLabel* makeCell(QWidget* parent, const QString& name) {
    auto* l = makeLabel(parent, QString(), name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(30);
    setBackColor(l, QColor(255, 255, 255));
    return l;
}

void makeShowOnly(QLineEdit* box) {
    box->setReadOnly(true);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    box->setPalette(p);
    box->setFocusPolicy(Qt::NoFocus);
}

int BoxWidthShowingWhole(const QLineEdit& box, const QString& widest) {
    QStyle* style = box.style();
    QStyleOptionFrame frame;
    frame.initFrom(&box);
    frame.rect = QRect(0, 0, 100, std::max(box.height(), 1));
    frame.lineWidth =
        box.hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, &box) : 0;
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    if (box.isReadOnly())
        frame.state |= QStyle::State_ReadOnly;
    const QMargins text = box.textMargins();
    const int around = frame.rect.width() -
                       style->subElementRect(QStyle::SE_LineEditContents, &frame, &box).width() +
                       text.left() + text.right();
    // The box leaves two pixels each side of its text, and keeps the text, a pixel and the
    // cursor unscrolled only while they fit.
    const int margins = 2 * 2;
    const int cursor = style->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, &box);
    return box.fontMetrics().horizontalAdvance(widest) + 1 + cursor + margins + around;
}

namespace {
class ProposalGivesWay : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* box = qobject_cast<QLineEdit*>(watched);
        // After the focus-in: a click places the cursor once the box has the focus.
        if (box && e->type() == QEvent::FocusIn && box->text().startsWith(u'*'))
            QTimer::singleShot(0, box, [box] {
                if (box->text().startsWith(u'*'))
                    box->selectAll();
            });
        return QObject::eventFilter(watched, e);
    }
};
} // namespace

void giveUpProposalToTyping(QLineEdit* box) {
    box->installEventFilter(new ProposalGivesWay(box));
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text,
                        const QRect& at) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(at);
    return b;
}

QString ElidePath(const QString& text, const QFontMetrics& fm, int room) {
    if (fm.horizontalAdvance(text) <= room)
        return text;
    const qsizetype cut = std::max(text.lastIndexOf(u'/'), text.lastIndexOf(u'\\'));
    const QString name = text.mid(cut + 1);
    if (cut <= 0 || name.isEmpty())
        return fm.elidedText(text, Qt::ElideMiddle, room);
    // The folder gives way first, in its middle, so that the top folder and the one that holds
    // the file stay as long as they can; the separator before the name always stays.
    const QString separator = text.mid(cut, 1);
    // Widths of joined texts may differ from the sum of their parts by a pixel (kerning): the
    // folder's room shrinks by what the joined text is over.
    for (int folderRoom = room - fm.horizontalAdvance(name + separator); folderRoom > 0;) {
        const QString folder = fm.elidedText(text.left(cut), Qt::ElideMiddle, folderRoom);
        if (folder.isEmpty())
            break;
        const QString shown = folder + separator + name;
        const int over = fm.horizontalAdvance(shown) - room;
        if (over <= 0)
            return shown;
        folderRoom -= over;
    }
    if (fm.horizontalAdvance(name) <= room)
        return name;
    return fm.elidedText(name, Qt::ElideMiddle, room);
}

} // namespace ui

ElidedLabel::ElidedLabel(QWidget* parent, Qt::TextElideMode mode) : QLabel(parent), mode_(mode) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QString ElidedLabel::shownText() const {
    const int room = std::max(contentsRect().width() - 2 * margin() - 2 * std::max(indent(), 0), 0);
    if (mode_ == Qt::ElideMiddle)
        return ui::ElidePath(text(), fontMetrics(), room);
    return fontMetrics().elidedText(text(), mode_, room);
}

QSize ElidedLabel::minimumSizeHint() const {
    const QMargins m = contentsMargins();
    return {fontMetrics().horizontalAdvance(QStringLiteral("W…W")) + m.left() + m.right(),
            QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent* e) {
    const QString shown = shownText();
    if (shown == text()) {
        QLabel::paintEvent(e); // whole text: the label's own drawing, selection included
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&p, r, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}

bool ElidedLabel::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip && toolTip().isEmpty() && shownText() != text()) {
        QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(e);
}
