// The known profile rendered to PNG and compared with the reference picture. Only the plot
// inside its axes is compared pixel for pixel: the scale and zone texts around it depend on the
// fonts installed, the lines, dots and curves do not.

#include "graph_fixture.h"

#include <QDir>
#include <QImage>

namespace {
QString referencePath() {
    return QStringLiteral(RURODERU_TEST_DATA "/graph/known_profile.png");
}
} // namespace

using GraphScreenshot = GraphFixture;

TEST_F(GraphScreenshot, KnownProfileMatchesTheReferencePlot) {
    ui->ShowLoadedProfile();
    const QString png = ts.path("known_profile.png");
    ASSERT_TRUE(ui->picGraph->image().save(png, "PNG"));
    const QImage shot(png);
    ASSERT_EQ(shot.size(), QSize(1300, 520));

    if (qEnvironmentVariableIsSet("RURODERU_UPDATE_REFERENCE")) {
        QDir().mkpath(QStringLiteral(RURODERU_TEST_DATA "/graph"));
        ASSERT_TRUE(shot.save(referencePath(), "PNG"));
    }
    const QImage ref(referencePath());
    ASSERT_FALSE(ref.isNull()) << "missing " << referencePath().toStdString();
    ASSERT_EQ(ref.size(), shot.size());

    // Inside the axes, below the zone labels and left of the acceleration scale.
    const QRect plot(QPoint(52, 25), QPoint(1260, 487));
    int differing = 0;
    for (int y = plot.top(); y <= plot.bottom(); ++y)
        for (int x = plot.left(); x <= plot.right(); ++x)
            differing += (shot.pixel(x, y) | 0xFF000000u) != (ref.pixel(x, y) | 0xFF000000u);
    EXPECT_EQ(differing, 0);

    // And a few key pixels that say what the picture shows.
    EXPECT_EQ(shot.pixelColor(50, 300), QColor(0, 0, 0));  // left axis
    EXPECT_EQ(shot.pixelColor(700, 490), QColor(0, 0, 0)); // bottom axis
    EXPECT_EQ(shot.pixelColor(at(250, 1400)), recordColor(lineColor(2)));
    const int zoneEnd = PictureBox::toPixel(graph::nearest(geom().timeToX(30, view())));
    EXPECT_EQ(shot.pixelColor(zoneEnd, 4), QColor(0, 0, 0)); // first zone boundary
}
