// The regular grid's column, row and point counts, worked by hand, and the
// limits beyond which no grid is laid: counts that are not finite and more
// points than the kriged output's 10-digit point number holds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/prediction/prediction_points.hpp"

namespace kestro::engine {
namespace {

TEST(RegularGridCounts, CountsAndLimits) {
    const float infinity = std::numeric_limits<float>::infinity();
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Rectangle rectangle;  // xLow, xHigh, yLow, yHigh
        float spacing;
        GridFit fit;
        std::int64_t columns, rows;
    };
    const Case cases[] = {
        {"0 to 10 by 3", {0, 10, 0, 10}, 3.0f, GridFit::Fits, 4, 4},
        // 10 / 0.1f is just below 100 in 64 bits: 100 columns, the last at 9.9.
        {"0 to 10 by 0.1", {0, 10, 0, 5}, 0.1f, GridFit::Fits, 100, 50},
        {"one point", {3, 3, 7, 7}, 1.0f, GridFit::Fits, 1, 1},
        {"reversed x gives no points", {10, 0, 0, 10}, 1.0f, GridFit::Fits, 0, 0},
        {"reversed y, however many columns", {0, 1e30f, 10, 0}, 1.0f, GridFit::Fits, 0, 0},
        {"negative spacing gives no points", {0, 10, 0, 10}, -1.0f, GridFit::Fits, 0, 0},
        // 99999 x 100000 = 9,999,900,000 points: the largest grids still fit.
        {"just fits", {0, 99998, 0, 99999}, 1.0f, GridFit::Fits, 99999, 100000},
        {"1E10 points", {0, 99999, 0, 99999}, 1.0f, GridFit::TooManyPoints, 0, 0},
        {"one row of 1E10 columns", {0, 1e10f, 0, 0}, 1.0f, GridFit::TooManyPoints, 0, 0},
        {"1E30 wide", {0, 1e30f, 0, 10}, 1.0f, GridFit::TooManyPoints, 0, 0},
        {"spacing 1E-30", {0, 10, 0, 10}, 1e-30f, GridFit::TooManyPoints, 0, 0},
        // Counts near the largest double stay finite and are refused too.
        {"largest span by the smallest spacing", {-3e38f, 0, 0, 3e38f},
         std::numeric_limits<float>::denorm_min(), GridFit::TooManyPoints, 0, 0},
        {"span beyond 32-bit reals", {-3e38f, 3e38f, 0, 10}, 1.0f, GridFit::NotFinite, 0, 0},
        {"infinite limit", {0, infinity, 0, 10}, 1.0f, GridFit::NotFinite, 0, 0},
        {"limit not a number", {0, 10, notANumber, 10}, 1.0f, GridFit::NotFinite, 0, 0},
        {"zero spacing", {0, 10, 0, 10}, 0.0f, GridFit::NotFinite, 0, 0},
        {"zero spacing over one point", {5, 5, 5, 5}, 0.0f, GridFit::NotFinite, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RegularGrid grid = regularGridCounts(c.rectangle, c.spacing);
        EXPECT_EQ(grid.fit, c.fit);
        EXPECT_EQ(grid.counts.columns, c.columns);
        EXPECT_EQ(grid.counts.rows, c.rows);
        EXPECT_EQ(grid.counts.points(), c.columns * c.rows);
    }
}

TEST(RegularGridCounts, RefusedGridsKeepTheirCountsForTheMessage) {
    const RegularGrid grid = regularGridCounts({0, 1000, 0, 1000}, 0.01f);
    ASSERT_EQ(grid.fit, GridFit::TooManyPoints);
    // 1000 / 0.01f = 100000.0022 in 64 bits: 100001 columns and rows.
    EXPECT_EQ(grid.columns, 100001.0);
    EXPECT_EQ(grid.rows, 100001.0);
    EXPECT_EQ(grid.points, 10000200001.0);
}

}  // namespace
}  // namespace kestro::engine
