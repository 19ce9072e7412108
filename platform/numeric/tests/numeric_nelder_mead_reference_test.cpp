// The minimiser that the fitters' tests take as their independent reference
// must itself reach known minima: inside the box, on its bounds exactly, and
// past a region where the objective is not a number.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/numeric/testing/nelder_mead.hpp"

namespace {

using Point = std::vector<double>;

struct MinimumCase {
    const char* name;
    std::function<double(const Point&)> objective;
    Point start, lower, upper;
    Point expected;    // worked out by hand; a coordinate on a bound is met exactly
    double tolerance;  // on each other coordinate
    double expectedValue;
};

std::vector<MinimumCase> cases() {
    const double e = std::exp(1.0);
    return {
        // Rosenbrock's valley: the minimum 0 at (1, 1), far along a curved floor.
        {"RosenbrockValley",
         [](const Point& p) { return 100 * std::pow(p[1] - p[0] * p[0], 2) + std::pow(1 - p[0], 2); },
         {-1.2, 1.0}, {-1e30, -1e30}, {1e30, 1e30}, {1.0, 1.0}, 1e-6, 0.0},
        // The centre (3, -2) lies outside the unit square: the nearest corner
        // (1, 0) is the minimum, 2^2 + 2^2 = 8, reached exactly.
        {"CornerOfTheBox",
         [](const Point& p) { return std::pow(p[0] - 3, 2) + std::pow(p[1] + 2, 2); },
         {0.5, 0.5}, {0.0, 0.0}, {1.0, 1.0}, {1.0, 0.0}, 1e-6, 8.0},
        // Starting on the upper bound, where the minimum stays: the first
        // simplex must turn back into the box rather than collapse.
        {"StartOnTheActiveUpperBound",
         [](const Point& p) { return std::pow(p[0] - 5, 2) + std::pow(p[1] - 0.25, 2); },
         {2.0, 1.0}, {0.0, 0.0}, {2.0, 1.0}, {2.0, 0.25}, 1e-6, 9.0},
        // log is not a number below zero: that half of the box counts as
        // +infinity, and the minimum is at x = e, y = 0.
        {"PastNotANumber",
         [](const Point& p) { return std::pow(std::log(p[0]) - 1, 2) + p[1] * p[1]; },
         {0.5, 1.0}, {-10.0, -10.0}, {10.0, 10.0}, {e, 0.0}, 1e-6, 0.0},
    };
}

TEST(NelderMeadReference, ReachesTheMinimaWorkedByHand) {
    for (const MinimumCase& c : cases()) {
        SCOPED_TRACE(c.name);
        const auto minimum = kestro::numeric::testing::nelderMead(c.objective, c.start, c.lower, c.upper);
        ASSERT_EQ(minimum.point.size(), c.expected.size());
        for (std::size_t k = 0; k < c.expected.size(); ++k) {
            const bool onABound = c.expected[k] == c.lower[k] || c.expected[k] == c.upper[k];
            if (onABound) EXPECT_EQ(minimum.point[k], c.expected[k]) << k;
            else EXPECT_NEAR(minimum.point[k], c.expected[k], c.tolerance) << k;
        }
        EXPECT_NEAR(minimum.value, c.expectedValue, 1e-10);
        EXPECT_EQ(minimum.value, c.objective(minimum.point));
    }
}

TEST(NelderMeadReference, NothingToVaryGivesTheStart) {
    const auto minimum = kestro::numeric::testing::nelderMead([](const Point&) { return 4.0; }, {}, {}, {});
    EXPECT_TRUE(minimum.point.empty());
    EXPECT_EQ(minimum.value, 4.0);
}

}  // namespace
