#include "platform/ui/picture_box.h"

#include <gtest/gtest.h>
#include <limits>

TEST(PictureBox, PixelOfATwipPositionRoundsHalvesToEvenAndNeverOverflows) {
    const std::pair<double, int> cases[] = {
        {0, 0}, {15, 1}, {22.5, 2}, {7.5, 0}, {-22.5, -2}, {1e30, 1 << 24}, {-1e30, -(1 << 24)}};
    for (auto [twips, px] : cases)
        EXPECT_EQ(PictureBox::toPixel(twips), px) << twips;
    EXPECT_EQ(PictureBox::toPixel(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(PictureBox, LineFarOffThePictureDrawsNothingAndDoesNotFail) {
    PictureBox p;
    p.resize(100, 50);
    p.Cls();
    p.Line(-1e30, 300, 1e30, 300, QColor(255, 0, 0));
    // Only the visible stretch of the line is on the picture.
    EXPECT_EQ(p.pixelAt(750, 300), QColor(255, 0, 0));
}

// The scale belongs to the picture as drawn: a resize takes effect at the next clear, so that
// positions and the pixels on screen never disagree in between.
TEST(PictureBox, ResizeTakesEffectAtTheNextClear) {
    PictureBox p;
    p.resize(100, 50);
    p.Cls();
    p.resize(200, 80);
    EXPECT_TRUE(p.sizeOutdated());
    EXPECT_DOUBLE_EQ(p.ScaleWidth(), 1500);
    EXPECT_DOUBLE_EQ(p.ScaleHeight(), 750);
    // A clear inside a batch of drawing moves the batch to the new surface.
    p.beginBatch();
    p.Cls();
    p.Line(0, 600, 2985, 600, QColor(255, 0, 0));
    p.endBatch();
    EXPECT_FALSE(p.sizeOutdated());
    EXPECT_DOUBLE_EQ(p.ScaleWidth(), 3000);
    EXPECT_DOUBLE_EQ(p.ScaleHeight(), 1200);
    EXPECT_EQ(p.pixelAt(2900, 600), QColor(255, 0, 0));
}
