#pragma once
// Colours as the computations hold them, without the window system: a red, green and blue of
// 0..255 each. The classic 16-colour palette the program's colour numbers refer to (0 black,
// 8 grey, 9 light blue, 10 light green, 11 light cyan, 12 light red, 15 white, ...) and the
// curve colours of the settings record. Windows turn them into QColor with palette_qt.h.

#include <cstdint>

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;

    constexpr Rgb() = default;
    constexpr Rgb(int red, int green, int blue)
        : r(uint8_t(red)), g(uint8_t(green)), b(uint8_t(blue)) {}
    // 0xRRGGBB.
    constexpr uint32_t rgb() const { return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b; }
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

// Colour n of the palette; only the low four bits of n count.
Rgb QBColor(int n);

// Curve colours are stored as the record holds them: 0x00BBGGRR; a negative value is a system
// colour, which the curves draw in black.
Rgb RgbFromRecord(int32_t v);
int32_t RgbToRecord(Rgb c);
