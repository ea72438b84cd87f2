#pragma once
// What the files of the graph side share besides GraphUi itself: the colours the picture is drawn
// in and the rounding of positions to whole twips and to pixels.

#include "graph/graph_geometry.h"
#include "platform/picture_box.h"

#include <QColor>
#include <algorithm>

namespace graph::parts {

inline const QColor Black(0, 0, 0);
inline const QColor Grey(128, 128, 128);
inline const QColor Red(255, 0, 0);
inline const QColor White(255, 255, 255);

// Whole twips of a position: nearest, halves to even, held within the range of a whole number.
inline int nearestInt(double v) {
    return int(std::clamp(nearest(v), -2.0e9, 2.0e9));
}
// Pixel of a position in twips.
inline int px(double twips) {
    return PictureBox::toPixel(twips);
}

} // namespace graph::parts
