#include "graph/graph_curve.h"
#include "platform/picture_box.h"

#include <QImage>
#include <gtest/gtest.h>
#include <random>

// Drawing every sample's segment and drawing the thinned runs leave the same pixels.
TEST(CurvePath, ThinnedRunsCoverTheSamePixelsAsEverySegment) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> jump(-6, 6), gap(0, 60);
    PictureBox full, thin;
    full.resize(300, 200);
    thin.resize(300, 200);
    full.Cls();
    thin.Cls();
    graph::CurvePath path;
    std::vector<QPoint> run;
    auto flushRun = [&] {
        if (run.size() >= 2)
            full.PolylinePixels(run.data(), int(run.size()), Qt::red);
        run.clear();
    };
    int y = 100;
    for (int i = 0; i < 3000; ++i) {
        const int x = i / 11; // about eleven samples per pixel column
        y = std::clamp(y + jump(rng), 0, 199);
        if (gap(rng) == 0) { // an invalid sample lifts the pen
            flushRun();
            path.moveTo(x, y);
        } else {
            path.lineTo(x, y);
        }
        run.push_back({x, y});
    }
    flushRun();
    int points = 0;
    path.flush([&](const QPoint* p, int n) {
        points += n;
        thin.PolylinePixels(p, n, Qt::red);
    });
    EXPECT_LT(points, 1500);
    EXPECT_EQ(full.image(), thin.image());
}
