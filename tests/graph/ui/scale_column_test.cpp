// Curves once ran over the acceleration scale at the right edge: its labels stood inside the
// plot, and a typed window or a zoom draws the curves up to the axis end. The plot now ends left
// of the scale's column.

#include "graph_fixture.h"

using namespace graph;

TEST(ScaleColumn, ThePlotEndsLeftOfEveryAccelerationLabel) {
    for (double pixels : {640.0, 1000.0, 1300.0, 1860.0}) {
        const PlotGeometry g{pixels * 15, 7800};
        for (const char* label : {"0", "0.1", "0.15", "10.55", "100.55"})
            EXPECT_LT(g.plotRightX(), accelerationLabelX(QString::fromLatin1(label), g.SW))
                << pixels << " " << label;
        EXPECT_DOUBLE_EQ(g.columnX(44), g.plotRightX());
    }
}

using ScaleColumnPicture = GraphFixture;

TEST_F(ScaleColumnPicture, NoCurveIsDrawnOverTheAccelerationScale) {
    s.ProfileLoaded = true;
    ui->DrawFullProfileGraph();
    // 50..150 s of a 300 s profile: every curve runs on past the window to the axis end, through
    // the heights of the acceleration labels (the temperatures at 120..220, 0.1 and 0.2 g).
    ui->txtSecStart->setText(QStringLiteral("50"));
    ui->txtSecEnd->setText(QStringLiteral("150"));
    ui->txtTempStart->setText(QStringLiteral("0"));
    ui->txtTempEnd->setText(QStringLiteral("250"));
    ui->sscmdReDisplay_Click();
    ASSERT_TRUE(ts.dialogs->messages().empty());

    const QImage shot = ui->picGraph->image();
    const int column = PictureBox::toPixel(geom().SW - 450); // the longest label's left edge
    const int bottom = PictureBox::toPixel(geom().plotBottomY());
    int curvePixels = 0, textPixels = 0;
    for (int y = 0; y < bottom; ++y)
        for (int x = column; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            for (int line = 1; line <= 10; ++line)
                curvePixels += c == recordColor(lineColor(line));
            textPixels += c == QColor(0, 0, 0);
        }
    EXPECT_EQ(curvePixels, 0);
    EXPECT_GT(textPixels, 0); // the labels are there
    // The curves do reach the plot's end (channel 3 lies flat at 160 degrees).
    EXPECT_EQ(pixel(PictureBox::toPixel(geom().plotRightX()) - 2, at(150, 1600).y()),
              recordColor(lineColor(3)));
}
