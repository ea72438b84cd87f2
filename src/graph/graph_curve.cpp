/*
 * Collects a curve's points column by column and hands the finished runs to a drawing callback on
 * flush.
 */
#include "graph/graph_curve.h"

#include <algorithm>

namespace graph {

void CurvePath::push(const QPoint& p) {
    // Duplicates are dropped only within the current run, so a new run's first point is kept even
    // where the last run ended.
    if (points_.size() > runStart_ && points_.back() == p)
        return;
    points_.push_back(p);
}

void CurvePath::closeColumn() {
    if (!hasColumn_)
        return;
    push({colX_, first_});
    // Rows growing from entry to exit visit the lowest row before the highest, otherwise the
    // reverse.
    if (first_ <= last_) {
        push({colX_, min_});
        push({colX_, max_});
    } else {
        push({colX_, max_});
        push({colX_, min_});
    }
    push({colX_, last_});
}

void CurvePath::endRun() {
    closeColumn();
    hasColumn_ = false;
    const size_t n = points_.size() - runStart_;
    // A lone point is kept only when a lineTo reached it, e.g. moveTo(3, 4) then lineTo(3, 4); a
    // bare moveTo leaves nothing.
    if (n >= 2 || (n == 1 && columnHasLine_)) {
        runLengths_.push_back(int(n));
        runStart_ = points_.size();
    } else {
        points_.resize(runStart_);
    }
    columnHasLine_ = false;
}

void CurvePath::moveTo(int x, int y) {
    endRun();
    hasColumn_ = true;
    colX_ = x;
    first_ = min_ = max_ = last_ = y;
}

void CurvePath::lineTo(int x, int y) {
    if (!hasColumn_) {
        moveTo(x, y);
        return;
    }
    columnHasLine_ = true;
    if (x == colX_) {
        min_ = std::min(min_, y);
        max_ = std::max(max_, y);
        last_ = y;
        return;
    }
    closeColumn();
    colX_ = x;
    first_ = min_ = max_ = last_ = y;
}

} // namespace graph
