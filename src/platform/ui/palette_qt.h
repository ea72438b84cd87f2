#pragma once
// The computations' colours in the window system's form and back.

#include "platform/palette.h"

#include <QColor>

inline QColor toQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}
inline Rgb toRgb(const QColor& c) {
    return Rgb(c.red(), c.green(), c.blue());
}
