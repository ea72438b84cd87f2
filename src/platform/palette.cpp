/*
 * Maps palette numbers to Rgb and converts between Rgb and the packed record value, red in the low
 * byte.
 */
#include "platform/palette.h"

Rgb QBColor(int n) {
    static constexpr Rgb palette[16] = {
        {0, 0, 0},     {0, 0, 128},     {0, 128, 0},     {0, 128, 128},  {128, 0, 0}, {128, 0, 128},
        {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255},    {0, 255, 0}, {0, 255, 255},
        {255, 0, 0},   {255, 0, 255},   {255, 255, 0},   {255, 255, 255}};
    return palette[n & 15];
}

Rgb RgbFromRecord(int32_t v) {
    // A negative record value comes back as the default Rgb, which is black.
    if (v < 0)
        return {};
    return {v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF};
}

int32_t RgbToRecord(Rgb c) {
    return int32_t(c.r) | (int32_t(c.g) << 8) | (int32_t(c.b) << 16);
}
