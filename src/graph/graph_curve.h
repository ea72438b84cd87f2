#pragma once
// A curve as joined runs of pixel points. A profile of 8000 samples lands on about a thousand
// pixel columns, so consecutive points mostly share a column; within a column a run keeps only
// the entry point, the lowest, the highest and the exit point, which covers exactly the same
// pixels with a one-pixel pen and lets a full redraw stay fast.

#include <QPoint>
#include <vector>

namespace graph {

class CurvePath {
  public:
    // Lifts the pen to a point: a new run starts there.
    void moveTo(int x, int y);
    // Draws from the current point to this one.
    void lineTo(int x, int y);
    // Finished runs (each of two or more points) in drawing order.
    template <class Draw> void flush(Draw&& draw) {
        endRun();
        size_t at = 0;
        for (int n : runLengths_) {
            draw(points_.data() + at, n);
            at += size_t(n);
        }
        points_.clear();
        runLengths_.clear();
    }
    bool started() const { return hasColumn_; }

  private:
    void closeColumn();
    void push(const QPoint& p);
    void endRun();

    std::vector<QPoint> points_;
    std::vector<int> runLengths_;
    size_t runStart_ = 0;
    bool hasColumn_ = false;
    bool columnHasLine_ = false;
    int colX_ = 0, first_ = 0, min_ = 0, max_ = 0, last_ = 0;
};

} // namespace graph
