#pragma once
// The program's own icon and splash picture, drawn rather than shipped as images.

#include <QIcon>
#include <QPainter>
#include <QRect>

namespace artwork {
void drawIcon(QPainter& p, const QRect& r);
void drawSplash(QPainter& p, const QRect& r);
QIcon appIcon();
// Toolbar image of an image key ("imgFileOpen", "imgZoomIn", ...); an unknown key gives a
// blank image.
QIcon toolIcon(const QString& imageKey);
} // namespace artwork
