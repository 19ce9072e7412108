// Lag weights by scheme: the variance divides as it is, a held scheme and a
// missing table change nothing, and an empty class forces unity.
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/workbench/numerics/lag_weights.hpp"

namespace {

using namespace kestro::workbench;

// Pairs and variance differ from row to row, so a weight computed from the wrong row shows up.
// Both stay positive, so no scheme can produce the -1 marker by itself.
LagTable tableOf(int rows) {
    LagTable table;
    for (int i = 0; i < rows; ++i) {
        const auto row = static_cast<std::size_t>(i);
        table.h[row] = 10.0 * (i + 1);
        table.gamma[row] = 1.0;
        table.pairs[row] = 100.0 + 25.0 * i;
        table.sd[row] = 0.5 + 0.1 * i;
        table.w[row] = -1.0;  // marks weights that were not written
    }
    return table;
}

TEST(SetWeights, EachSchemeFromPairsAndVariance) {
    for (int scheme = 0; scheme <= 3; ++scheme) {
        LagTable table = tableOf(6);
        int code = scheme;
        // The held scheme starts at -1, unlike any code in the loop; if the two were equal,
        // setWeights would leave the weights unwritten.
        int weightType = -1;
        setWeights(table, 6, code, weightType);
        EXPECT_EQ(code, scheme);
        EXPECT_EQ(weightType, scheme);
        for (std::size_t i = 0; i < 6; ++i) {
            const double n = table.pairs[i], v = table.sd[i];
            // Indexed by scheme. For the second row, with 125 pairs and variance 0.6, the four
            // weights are 1, about 11.18, about 1.667 and about 18.63.
            const double expected[] = {1.0, std::sqrt(n), 1.0 / v, std::sqrt(n) / v};
            EXPECT_DOUBLE_EQ(table.w[i], expected[scheme]) << "scheme " << scheme << " row " << i;
        }
        EXPECT_EQ(table.w[6], 0.0);  // rows past those in use are left alone
    }
}

// A variance of 4 must give 1/4; squaring it first would give 1/16.
TEST(SetWeights, TheVarianceItselfDivides) {
    LagTable table = tableOf(2);
    table.sd[0] = 4.0;
    table.sd[1] = 0.25;
    int code = 2, weightType = 0;
    setWeights(table, 2, code, weightType);
    EXPECT_EQ(table.w[0], 0.25);
    EXPECT_EQ(table.w[1], 4.0);
}

TEST(SetWeights, TheSchemeAlreadyHeldChangesNothing) {
    LagTable table = tableOf(5);
    // Requested and held scheme are equal, the one condition that separates this call from those
    // that write weights.
    int code = 1, weightType = 1;
    setWeights(table, 5, code, weightType);
    EXPECT_EQ(table.w[0], -1.0);
    // The fit recomputes whatever scheme is held.
    recomputeWeights(table, 5, code, weightType);
    // The first row has 100 pairs, and scheme 1 takes the square root.
    EXPECT_DOUBLE_EQ(table.w[0], 10.0);
    EXPECT_EQ(weightType, 1);
}

// A default-built table is not treated as one with an empty class: that case would reset both
// codes to 0 and set the weights to 1, while here 3, 1 and the zero weights all survive.
TEST(SetWeights, NoTableChangesNothingNotEvenTheHeldScheme) {
    LagTable table;
    int code = 3, weightType = 1;
    setWeights(table, 20, code, weightType);
    recomputeWeights(table, 20, code, weightType);
    EXPECT_EQ(weightType, 1);
    EXPECT_EQ(code, 3);
    EXPECT_EQ(table.w[0], 0.0);
}

// One bad row is enough to switch the whole table to unity, since weights of different schemes
// must not mix. Both codes are passed by reference and come back as 0, so the caller learns that
// the requested scheme was replaced.
TEST(SetWeights, AClassWithoutPairsOrVarianceForcesUnity) {
    for (bool noPairs : {true, false}) {
        LagTable table = tableOf(20);
        if (noPairs) {
            table.pairs[3] = 0.0;  // row 4 of 20
        } else {
            table.sd[12] = 0.0;
        }
        int code = 3, weightType = 2;
        setWeights(table, 20, code, weightType);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(weightType, 0);
        for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(table.w[i], 1.0) << i;
    }
}

// The held scheme still takes the unknown code, although no weight is written.
TEST(SetWeights, AnUnknownSchemeKeepsTheWeights) {
    LagTable table = tableOf(4);
    int code = 7, weightType = 0;
    setWeights(table, 4, code, weightType);
    EXPECT_EQ(table.w[0], -1.0);
    EXPECT_EQ(weightType, 7);
}

// Fractions are cut off, not rounded (30.7 gives 30), and the result stays within 0 to 1000; NaN
// counts as no rows.
TEST(RowsInUse, TheSharedCountWithinTheTable) {
    EXPECT_EQ(rowsInUse(30), 30);
    EXPECT_EQ(rowsInUse(30.7), 30);
    EXPECT_EQ(rowsInUse(0), 0);
    EXPECT_EQ(rowsInUse(-5), 0);
    EXPECT_EQ(rowsInUse(1000), 1000);
    EXPECT_EQ(rowsInUse(2000), 1000);
    EXPECT_EQ(rowsInUse(std::nan("")), 0);
    // Far more rows than the table holds: the weights stop at its end.
    LagTable table = tableOf(3);
    // Scheme 0 differs from the held 1, so the weights are written, and it needs no pairs or
    // variance, which tableOf filled for three rows only.
    int code = 0, weightType = 1;
    setWeights(table, 5000, code, weightType);
    EXPECT_EQ(table.w[kLagTableCapacity - 1], 1.0);
}

}  // namespace
