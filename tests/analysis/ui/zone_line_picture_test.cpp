// The temperature-zone limit lines on the graph picture.

#include "analysis/ui/zone_lines.h"
#include "graph/ui/zone_line_pen.h"
#include "model/graph_state.h"
#include "model/options_record.h"
#include "platform/ui/picture_box.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace analysis;

// Each test gets a cleared picture, zone limits and a copy of the blank picture to compare
// against.
class ZoneLinePicture : public ::testing::Test {
  protected:
    void SetUp() override {
        pic.resize(520, 300);
        pic.Cls();
        g.ViewTempMin = 0;
        g.ViewTempMax = 3000;
        o.TempRangeLow[1] = 100;
        o.TempRangeHigh[1] = 150;
        o.TempRangeLow[2] = 150;
        o.TempRangeHigh[2] = 180;
        o.PeakTempLow = 230;
        o.PeakTempHigh = 250;
        // copy() takes a deep copy, so later drawing on pic cannot change this baseline.
        blank = pic.image().copy();
    }
    PictureBox pic;
    GraphState g;
    OptionsRecord o;
    QImage blank;
};

TEST_F(ZoneLinePicture, DrawingAgainRedrawsTheSameLinesAndEraseLeavesACleanPicture) {
    DrawZoneLimitLines(pic, g, o);
    const QImage once = pic.image().copy();
    EXPECT_NE(once, blank);
    // The first listed line temperature is the first window's lower limit, 100.
    EXPECT_EQ(g.ZoneLineTemp[1], 100);
    DrawZoneLimitLines(pic, g, o); // the view chosen again with unchanged limits
    // Drawing over the same lines must leave the picture unchanged.
    EXPECT_EQ(pic.image(), once);
    graph::EraseZoneLimitLines(pic, g);
    EXPECT_EQ(pic.image(), blank);
    // Erasing also clears every recorded line temperature to zero.
    for (int16_t t : g.ZoneLineTemp)
        EXPECT_EQ(t, 0);
}
