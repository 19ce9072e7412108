// Lattice size from the box and spacing, and the progress records.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "auxiliary/gridfence/lib/lattice.hpp"
#include "auxiliary/gridfence/lib/progress_record.hpp"

namespace {

using kestro::gridfence::BoundingBox;
using kestro::gridfence::LatticeStatus;
using kestro::gridfence::layLattice;

TEST(Lattice, CountsColumnsAndRowsFromTheTopLeftCorner) {
    struct Case {
        BoundingBox box;
        double spacing;
        std::int64_t columns;
        std::int64_t rows;
    };
    // A count is the whole number of spacings that fit, plus one for the starting node: 10 / 3
    // gives 3 + 1 = 4 columns, 4 / 3 gives 1 + 1 = 2 rows, and 10 / 20 gives 0 + 1 = 1.
    const std::vector<Case> cases{
        {{0, 10, 0, 10}, 5.0, 3, 3},
        {{0, 10, 0, 10}, 3.0, 4, 4},
        {{0, 10, 0, 4}, 3.0, 4, 2},
        {{0, 10, 0, 10}, 20.0, 1, 1},
        {{-7, -7, 2, 2}, 1.0, 1, 1},  // a single point
    };
    for (const Case& c : cases) {
        const auto lattice = layLattice(c.box, c.spacing);
        ASSERT_EQ(lattice.status, LatticeStatus::Ok);
        EXPECT_EQ(lattice.columns, c.columns);
        EXPECT_EQ(lattice.rows, c.rows);
        // Compared exactly: the corner has to be taken over unchanged, since the nodes are counted
        // from it.
        EXPECT_EQ(lattice.left, c.box.xmin);
        EXPECT_EQ(lattice.top, c.box.ymax);
    }
}

// A boundary without vertices is no error at this level: both counts are 0, so a walk over the
// lattice visits nothing.
TEST(Lattice, EmptyBoxHasNoNodes) {
    const auto lattice = layLattice(kestro::gridfence::boundingBox({}), 1.0);
    ASSERT_EQ(lattice.status, LatticeStatus::Ok);
    EXPECT_EQ(lattice.rows, 0);
    EXPECT_EQ(lattice.columns, 0);
}

TEST(Lattice, RefusesSpacingsAndSizesItCannotCount) {
    const double infinity = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const BoundingBox box{0, 10, 0, 10};
    // -0.0 compares equal to 0, and NaN makes every ordering comparison false, so a check written
    // as "spacing <= 0" would let NaN through.
    for (double spacing : {0.0, -0.0, -5.0, nan, infinity, -infinity}) {
        EXPECT_EQ(layLattice(box, spacing).status, LatticeStatus::SpacingInvalid) << spacing;
    }
    EXPECT_EQ(layLattice(box, 1e-300).status, LatticeStatus::TooLarge);
    // Each direction countable, the product not.
    EXPECT_EQ(layLattice({0, 1e10, 0, 1e10}, 1e-0).status, LatticeStatus::TooLarge);
    // The width of 2e308 overflows a double to infinity although both ends are finite.
    EXPECT_EQ(layLattice({-1e308, 1e308, 0, 1}, 1.0).status, LatticeStatus::TooLarge);
    EXPECT_EQ(layLattice({0, infinity, 0, 1}, 1.0).status, LatticeStatus::TooLarge);
}

TEST(Progress, HundredRowsGiveEveryPercentage) {
    for (std::int64_t row = 1; row <= 100; ++row) {
        EXPECT_EQ(kestro::gridfence::progressPercent(row, 100), row);
    }
    EXPECT_EQ(kestro::gridfence::progressPercent(1, 3), 33);
    EXPECT_EQ(kestro::gridfence::progressPercent(2, 3), 66);
    EXPECT_EQ(kestro::gridfence::progressPercent(3, 3), 100);
    // 0.1 percent is cut down to 0, so early rows of a tall lattice may report 0.
    EXPECT_EQ(kestro::gridfence::progressPercent(1, 1000), 0);
    // About 4.6e18: multiplying it by 100 in 64-bit integers would overflow.
    const std::int64_t huge = std::numeric_limits<std::int64_t>::max() / 2;
    EXPECT_EQ(kestro::gridfence::progressPercent(huge, huge), 100);
    // huge is odd, so huge / 2 rounds down and the exact share lies a hair below 50; the expected
    // result is 50 all the same.
    EXPECT_EQ(kestro::gridfence::progressPercent(huge / 2, huge), 50);
}

// The number is aligned right, so records from 1 to 100 all have 7 characters.
TEST(Progress, RecordIsPlusPercentInFourColumnsAndPercentSign) {
    EXPECT_EQ(kestro::gridfence::progressRecord(1), "+   1 %");
    EXPECT_EQ(kestro::gridfence::progressRecord(29), "+  29 %");
    EXPECT_EQ(kestro::gridfence::progressRecord(100), "+ 100 %");
}

}  // namespace
