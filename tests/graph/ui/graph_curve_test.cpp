#include "graph/ui/graph_curve.h"
#include "platform/ui/picture_box.h"

#include <QImage>
#include <QPainter>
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

// A run drawn column by column leaves the same pixels as the polyline through its points, also
// where it leaves the picture and where a column is a single point.
TEST(CurvePath, ColumnsDrawTheSamePixelsAsTheirPolyline) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> row(-30, 230), spread(0, 25), step(1, 3), lone(0, 9);
    for (int round = 0; round < 40; ++round) {
        std::vector<PixelColumn> columns;
        for (int x = -5 + round % 7; x < 320; x += step(rng)) {
            PixelColumn c;
            c.x = x;
            c.low = row(rng);
            c.high = lone(rng) == 0 ? c.low : c.low + spread(rng);
            std::uniform_int_distribution<int> within(c.low, c.high);
            c.first = within(rng);
            c.last = within(rng);
            columns.push_back(c);
        }
        PictureBox byColumns, byPoints, bySegments;
        for (PictureBox* p : {&byColumns, &byPoints, &bySegments}) {
            p->resize(300, 200);
            p->Cls();
        }
        std::vector<QPoint> points;
        PixelColumnPoints(columns.data(), int(columns.size()), points);
        byPoints.PolylinePixels(points.data(), int(points.size()), Qt::blue);
        for (size_t i = 1; i < points.size(); ++i)
            bySegments.PolylinePixels(&points[i - 1], 2, Qt::blue);
        byColumns.ColumnsPixels(columns.data(), int(columns.size()), Qt::blue);
        ASSERT_EQ(byPoints.image(), bySegments.image()) << "round " << round;
        ASSERT_EQ(byColumns.image(), byPoints.image()) << "round " << round;
        // A lone column is one pixel.
        PictureBox one, point;
        for (PictureBox* p : {&one, &point}) {
            p->resize(50, 50);
            p->Cls();
        }
        const PixelColumn c{10, 20, 20, 20, 20};
        one.ColumnsPixels(&c, 1, Qt::red);
        const QPoint at(10, 20);
        point.PolylinePixels(&at, 1, Qt::red);
        ASSERT_EQ(one.image(), point.image());
    }
}

// Lines to the neighbouring column and longer ones put the pixels of Bresenham's line, on the
// picture and where they leave it.
TEST(CurvePath, LinesPutTheirBresenhamPixels) {
    auto bresenham = [](QImage& img, QPoint a, QPoint b, QRgb rgb) {
        int x0 = a.x(), y0 = a.y();
        const int dx = std::abs(b.x() - x0), sx = x0 < b.x() ? 1 : -1;
        const int dy = -std::abs(b.y() - y0), sy = y0 < b.y() ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            if (img.rect().contains(x0, y0))
                img.setPixel(x0, y0, rgb);
            if (x0 == b.x() && y0 == b.y())
                break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    };
    for (int dx : {1, -1, 2, 5}) {
        for (int rise = -45; rise <= 45; ++rise) {
            for (int y0 : {-10, 0, 3, 30, 58}) {
                PictureBox box;
                box.resize(40, 60);
                box.Cls();
                QImage want = box.image().copy();
                const QPoint pts[2] = {{20, y0}, {20 + dx, y0 + rise}};
                box.PolylinePixels(pts, 2, Qt::green);
                bresenham(want, pts[0], pts[1], QColor(Qt::green).rgb());
                ASSERT_EQ(box.image(), want) << dx << " " << rise << " " << y0;
            }
        }
    }
}

// Dots of one and two pixels put the pixels the painter puts, on the picture and at its edges.
TEST(CurvePath, DotsPutThePaintersPixels) {
    std::mt19937 rng(12);
    std::uniform_int_distribution<int> x(-3, 43), y(-3, 33);
    for (int width : {0, 1, 2}) {
        std::vector<QPoint> dots;
        for (int i = 0; i < 300; ++i)
            dots.emplace_back(x(rng), y(rng));
        PictureBox box;
        box.resize(40, 30);
        box.Cls();
        QImage want = box.image().copy();
        {
            QPainter p(&want);
            QPen pen(QColor(128, 128, 128));
            pen.setWidth(std::max(1, width));
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            p.drawPoints(dots.data(), int(dots.size()));
        }
        box.PointsPixels(dots.data(), int(dots.size()), QColor(128, 128, 128), width);
        ASSERT_EQ(box.image(), want) << width;
    }
}
