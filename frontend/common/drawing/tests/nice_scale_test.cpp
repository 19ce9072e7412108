// Rounded scales: the worked cases, single values, rejected requests, and
// ranges far from 0 whose first tick no longer fits a small integer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "frontend/common/drawing/nice_scale.hpp"

namespace {

using kestro::frontend::niceScale;

struct ScaleCase {
    double minimum, maximum;
    int ticks;
    double roundedMinimum, step, roundedMaximum;
};

// The steps 1.2 and 1.6 are 32-bit mantissas, and the span is rounded to 32
// bits, so results agree with the decimal values to about 1e-7.
void expectScale(const ScaleCase& c) {
    const auto scale = niceScale(c.minimum, c.maximum, c.ticks);
    ASSERT_TRUE(scale.has_value()) << c.minimum << " to " << c.maximum;
    const double tolerance =
        1e-6 * std::max({std::fabs(c.roundedMinimum), std::fabs(c.roundedMaximum), c.step});
    EXPECT_NEAR(scale->minimum, c.roundedMinimum, tolerance) << c.minimum << " to " << c.maximum;
    EXPECT_NEAR(scale->step, c.step, 1e-7 * c.step) << c.minimum << " to " << c.maximum;
    EXPECT_NEAR(scale->maximum, c.roundedMaximum, tolerance) << c.minimum << " to " << c.maximum;
}

TEST(NiceScale, WorkedRanges) {
    const std::vector<ScaleCase> cases{
        {0, 97, 11, 0, 10, 100},
        {3.2, 7.9, 11, 3.5, 0.5, 8.5},  // the data minimum lies below the rounded one
        {-5, 5, 11, -6, 1, 4},
        {12.5, 87.3, 11, 16, 8, 96},
        {-7.3, -1.2, 11, -8, 0.8, 0},
        {0.5, 1, 6, 0.5, 0.1, 1},
        {0, 0.93, 11, 0, 0.1, 1},        // the workbench's semivariance axis
        {0, 23000, 11, 0, 2500, 25000},
        {0, 12, 11, 0, 1.2, 12},         // a 32-bit mantissa: 1.2000000477
        {0, 16, 11, 0, 1.6, 16},
        {0, 6e-7, 11, 0, 6e-8, 6e-7},
        {0, 4.1e12, 11, 0, 5e11, 5e12},
    };
    for (const ScaleCase& c : cases) expectScale(c);
}

TEST(NiceScale, SingleValues) {
    const std::vector<ScaleCase> cases{
        {100, 100, 11, 0, 10, 100},
        {0, 0, 11, 0, 0.1, 1},
        {-3, -3, 11, -3, 0.3, 0},
        {100, 100.0001, 11, 0, 10, 100},  // narrower than 5e-6 of the value
    };
    for (const ScaleCase& c : cases) expectScale(c);
}

TEST(NiceScale, StepsAreTableMantissasAndTheSpanHoldsTheIntervals) {
    const std::vector<double> mantissas{1, 1.2, 1.6, 2, 2.5, 3, 4, 5, 6, 8, 10};
    for (double maximum : {0.37, 1.9, 7.77, 13.0, 251.0, 999.0, 4321.0, 9.9e7}) {
        for (int ticks : {2, 5, 11, 21}) {
            const auto scale = niceScale(0, maximum, ticks);
            ASSERT_TRUE(scale.has_value());
            const double power = std::pow(10.0, std::floor(std::log10(scale->step) + 1e-9));
            const double mantissa = scale->step / power;
            bool inTable = false;
            for (double m : mantissas) inTable = inTable || std::fabs(mantissa - m) < 1e-6;
            EXPECT_TRUE(inTable) << maximum << " " << ticks << ": step " << scale->step;
            EXPECT_NEAR(scale->maximum - scale->minimum, (ticks - 1) * scale->step, 1e-6 * scale->maximum);
            // From 0 up the scale starts at 0 and reaches the maximum.
            EXPECT_EQ(scale->minimum, 0.0);
            EXPECT_GE(scale->maximum, maximum * (1 - 1e-6));
        }
    }
}

TEST(NiceScale, RejectedRequestsGiveNoScale) {
    EXPECT_FALSE(niceScale(5, 3, 11));
    EXPECT_FALSE(niceScale(0, 10, 1));
    EXPECT_FALSE(niceScale(0, 10, 0));
    EXPECT_FALSE(niceScale(0, 10, -4));
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(niceScale(0, inf, 11));
    EXPECT_FALSE(niceScale(-inf, 0, 11));
    EXPECT_FALSE(niceScale(nan, 1, 11));
    EXPECT_FALSE(niceScale(0, nan, 11));
    // A span beyond the doubles, or one too small to have a mantissa.
    EXPECT_FALSE(niceScale(-1.7e308, 1.7e308, 11));
    EXPECT_FALSE(niceScale(0, 5e-324, 11));
    // A span beyond 32-bit reals cannot be held.
    EXPECT_FALSE(niceScale(0, 1e39, 11));
}

TEST(NiceScale, RangesFarFromZeroKeepTheirFirstTick) {
    // The first tick's index here is far beyond a 16-bit integer.
    expectScale({1000000 - 10, 1000000, 11, 999990, 1, 1000000});
    expectScale({1e9, 1e9 + 1e5, 11, 1e9, 1e4, 1e9 + 1e5});
    // Below 0 the first tick steps one further down, as for -5 to 5.
    expectScale({-1000000, -1000000 + 10, 11, -1000001, 1, -999991});
}

}  // namespace
