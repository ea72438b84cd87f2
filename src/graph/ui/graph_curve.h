#pragma once
// A curve as joined runs of pixel columns. A profile of 8000 samples lands on about a thousand
// pixel columns, so consecutive points mostly share a column; within a column a run keeps only
// the entry point, the lowest, the highest and the exit point, which covers exactly the same
// pixels with a one-pixel pen and lets a full redraw stay fast.

#include "platform/ui/picture_box.h"

#include <QPoint>
#include <algorithm>
#include <vector>

namespace graph {

class CurvePath {
  public:
    // Lifts the pen to a point: a new run starts there.
    void moveTo(int x, int y) {
        endRun();
        startColumn(x, y);
    }
    // Draws from the current point to this one.
    void lineTo(int x, int y) {
        if (!hasColumn_)
            return moveTo(x, y);
        columnHasLine_ = true;
        if (x == colX_) {
            min_ = std::min(min_, y);
            max_ = std::max(max_, y);
            last_ = y;
            return;
        }
        closeColumn();
        startColumn(x, y);
    }
    // Draws on through a whole column of a started path: from the current point to (x, first),
    // then through points of that column whose rows reach from `lowest` to `highest`, ending at
    // (x, last). The same as lineTo to each of them.
    void columnTo(int x, int first, int lowest, int highest, int last) {
        columnHasLine_ = true;
        if (x != colX_) {
            closeColumn();
            colX_ = x;
            first_ = min_ = max_ = first;
        }
        min_ = std::min({min_, first, lowest});
        max_ = std::max({max_, first, highest});
        last_ = last;
    }
    // Finished runs in drawing order, each as its columns; the path is empty after. A run
    // that is a lone point without a line draws nothing.
    template <class Draw> void flushColumns(Draw&& draw) {
        endRun();
        size_t at = 0;
        for (int n : runLengths_) {
            draw(columns_.data() + at, n);
            at += size_t(n);
        }
        used_ = 0;
        runLengths_.clear();
        runStart_ = 0;
    }
    // The same runs as joined points: per column its entry, the extreme first met on the way
    // to the exit, the other extreme and the exit, a point equal to the one before it left out.
    template <class Draw> void flush(Draw&& draw) {
        std::vector<QPoint> points;
        flushColumns([&](const PixelColumn* columns, int count) {
            points.clear();
            PixelColumnPoints(columns, count, points);
            draw(points.data(), int(points.size()));
        });
    }
    bool started() const { return hasColumn_; }
    // Room for a curve over this many pixel columns.
    void reserve(size_t columns) {
        if (columns_.size() < columns + 1)
            columns_.resize(columns + 1);
    }

  private:
    void startColumn(int x, int y) {
        hasColumn_ = true;
        colX_ = x;
        first_ = min_ = max_ = last_ = y;
    }
    void closeColumn() {
        if (!hasColumn_)
            return;
        if (columns_.size() <= used_)
            columns_.resize(2 * used_ + 16);
        columns_[used_++] = {colX_, first_, min_, max_, last_};
    }
    void endRun();

    std::vector<PixelColumn> columns_; // the first used_ hold the columns
    size_t used_ = 0;
    std::vector<int> runLengths_;
    size_t runStart_ = 0;
    bool hasColumn_ = false;
    bool columnHasLine_ = false;
    int colX_ = 0, first_ = 0, min_ = 0, max_ = 0, last_ = 0;
};

} // namespace graph
