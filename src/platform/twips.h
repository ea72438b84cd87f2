#pragma once
// Window geometry given in twips, at 15 twips per pixel (96 dpi).

#include <QRect>

namespace twips {
constexpr int PerPixel = 15;
constexpr int px(int twips) { return (twips + PerPixel / 2) / PerPixel; }
inline QRect rect(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}
} // namespace twips
