#pragma once
// Helpers of the windows' panels: text and back colours set through the palette, named labels,
// figure cells and buttons.

#include <QLabel>

class QPushButton;

namespace ui {

void setTextColor(QWidget* w, const QColor& c);
QColor textColor(const QWidget* w);
// Fills the widget's background with `c`.
void setBackColor(QWidget* w, const QColor& c);

// A label with a text and, when given, an object name.
QLabel* makeLabel(QWidget* parent, const QString& text, const QString& name = QString());
// A white cell for a figure, right-aligned.
QLabel* makeCell(QWidget* parent, const QString& name);
// A named button at a place of its parent.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text, const QRect& at);

} // namespace ui
