#include "graph/ui/graph_curve.h"

namespace graph {

void CurvePath::endRun() {
    closeColumn();
    hasColumn_ = false;
    // A run of one column is drawn when it holds a line, even one that ends where it began.
    const size_t n = used_ - runStart_;
    const bool lone = n == 1 && columns_[runStart_].low == columns_[runStart_].high;
    if (n >= 1 && (!lone || columnHasLine_)) {
        runLengths_.push_back(int(n));
        runStart_ = used_;
    } else {
        used_ = runStart_;
    }
    columnHasLine_ = false;
}

} // namespace graph
