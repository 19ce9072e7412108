#pragma once
// The workbench's experimental variogram: up to 1000 lag classes, each with its
// mean pair distance, mean semivariance, the variance of its pairs'
// semivariances (the third column of "variogram"), its number of pairs, its
// weight in the fit and the model value there. Row i of the window's table is
// entry i - 1 of every column.
#include <vector>

namespace kestro::workbench {

inline constexpr int kLagTableCapacity = 1000;

struct LagTable {
    // Every column holds kLagTableCapacity entries, 0 until filled; rows past
    // the last one read keep what an earlier, longer table left there.
    std::vector<double> h, gamma, sd, pairs, w, fitted;
    LagTable();
};

// Smallest and largest mean distance and mean semivariance of the table read.
struct TableExtremes {
    double h1 = 0, h2 = 0, g1 = 0, g2 = 0;
};

// The number of rows that the shared `lagCount` puts in use: its whole part,
// limited to 0..kLagTableCapacity (the main window may store more lags, or a
// fraction, than the workbench's table holds).
int rowsInUse(double lagCount);

}  // namespace kestro::workbench
