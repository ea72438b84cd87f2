/*
 * Builds panel widgets and sets their colours by copying the widget's palette, changing one role
 * and setting it back; a cell is a label given a filled white background.
 */
#include "platform/panel_widgets.h"

#include <QPushButton>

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
    // Without auto-fill a label does not paint its Window colour, so the back colour would not
    // show.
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
    // Goes through setBackColor so that the white is actually filled.
    setBackColor(l, QColor(255, 255, 255));
    return l;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text,
                        const QRect& at) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(at);
    return b;
}

} // namespace ui
