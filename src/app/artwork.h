#pragma once
// The program's own icon and splash picture, drawn rather than shipped as images.

#include <QIcon>
#include <QPainter>
#include <QRect>

namespace artwork {
void drawIcon(QPainter& p, const QRect& r);
void drawSplash(QPainter& p, const QRect& r);
QIcon appIcon();
} // namespace artwork
