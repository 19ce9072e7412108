// Block averages of the variogram: closed forms for a linear variogram and a
// pure nugget, and brute-force means over the discretisation points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>

#include "engine/core/kriging/block_gamma.hpp"
#include "engine/fit/variogram_parameters.hpp"
#include "engine/testing/kriging_test_support.hpp"

namespace kestro::engine {
namespace {

using testing::isotropicModel;

// Model 4 with a range far beyond any block: C0 + (C1/A1) h throughout.
constexpr float kFarRange = 1000.0f;

TEST(BlockBlockGamma, LinearVariogramOverFourPointsLeavesOutSelfPairs) {
    // Four points at the quarter positions: each sees two at half the sides
    // and one across the diagonal, and never itself.
    struct Case {
        float xSide, ySide, nugget, slope;
    };
    for (const Case c : {Case{2, 2, 0, 1}, Case{4, 1, 0.5f, 0.25f}, Case{0.3f, 7, 2, 3}}) {
        const auto settings = isotropicModel(fit::kLinearWithSill, c.nugget, c.slope * kFarRange, kFarRange);
        const double a = c.xSide / 2.0, b = c.ySide / 2.0;
        const double expected = c.nugget + c.slope * (a + b + std::hypot(a, b)) / 3.0;
        EXPECT_NEAR(blockToBlockGamma(settings, c.xSide, c.ySide, 2), expected, 2E-6 * expected)
            << c.xSide << " x " << c.ySide;
    }
}

TEST(BlockBlockGamma, PureNuggetIsTheNuggetWhatever) {
    // Every pair of different points carries the whole nugget; counting self
    // pairs would give C0 (1 - 1/NEST^2) instead.
    const auto settings = isotropicModel(fit::kSpherical, 1.5f, 0.0f, 10.0f);
    for (std::int32_t nest : {2, 3, 7}) {
        EXPECT_FLOAT_EQ(blockToBlockGamma(settings, 5, 3, nest), 1.5f) << nest;
    }
}

TEST(BlockBlockGamma, MatchesBruteForceMeans) {
    const auto settings = isotropicModel(fit::kExponential, 0.2f, 1.0f, 3.0f);
    const auto gamma = testing::exponentialGamma(0.2, 1.0, 3.0);
    for (std::int32_t nest : {3, 4, 6}) {
        const double expected = testing::blockBlockMean(gamma, 4.0, 2.5, nest);
        EXPECT_NEAR(blockToBlockGamma(settings, 4.0f, 2.5f, nest), expected, 1E-5 * expected) << nest;
    }
}

TEST(BlockBlockGamma, FineDiscretisationApproachesTheMeanDistanceInASquare) {
    // Mean distance between two random points of the unit square.
    const double meanDistance = (2.0 + std::sqrt(2.0) + 5.0 * std::log(1.0 + std::sqrt(2.0))) / 15.0;
    const auto settings = isotropicModel(fit::kLinearWithSill, 0.0f, kFarRange, kFarRange);
    EXPECT_NEAR(blockToBlockGamma(settings, 1.0f, 1.0f, 20), meanDistance, 0.005 * meanDistance);
}

TEST(BlockBlockGamma, OnePointBlockHasNoPairs) {
    const auto settings = isotropicModel(fit::kSpherical, 1.0f, 2.0f, 10.0f);
    EXPECT_EQ(blockToBlockGamma(settings, 5, 5, 1), 0.0f);
    EXPECT_EQ(blockToBlockGamma(settings, 5, 5, 0), 0.0f);
}

TEST(PointBlockGamma, LinearVariogramClosedForms) {
    const float nugget = 0.5f, slope = 2.0f, side = 4.0f;
    const auto settings = isotropicModel(fit::kLinearWithSill, nugget, slope * kFarRange, kFarRange);
    const double a = side / 2.0;  // spacing of the four points
    // From the centre all four points lie half a diagonal of a quarter away.
    EXPECT_NEAR(pointToBlockGamma(settings, 10, 20, 10, 20, side, side, 2),
                nugget + slope * a * std::sqrt(2.0) / 2.0, 1E-5);
    // On a discretisation point: that point contributes 0, not the nugget.
    EXPECT_NEAR(pointToBlockGamma(settings, 9, 19, 10, 20, side, side, 2),
                (3 * nugget + slope * (2 * a + a * std::sqrt(2.0))) / 4.0, 1E-5);
}

TEST(PointBlockGamma, MatchesBruteForceMeans) {
    const auto settings = isotropicModel(fit::kSpherical, 0.3f, 1.2f, 6.0f);
    const auto gamma = testing::sphericalGamma(0.3, 1.2, 6.0);
    struct Case {
        float x, y, xc, yc, xSide, ySide;
        std::int32_t nest;
    };
    for (const Case c : {Case{0, 0, 1, 2, 3, 2, 4}, Case{5, -1, 0, 0, 2, 2, 5},
                         Case{1, 1, 1.5f, 0.5f, 1, 4, 3}, Case{30, 30, 0, 0, 2, 2, 4}}) {
        const double expected =
            testing::pointBlockMean(gamma, {c.x, c.y}, {c.xc, c.yc}, c.xSide, c.ySide, c.nest);
        EXPECT_NEAR(pointToBlockGamma(settings, c.x, c.y, c.xc, c.yc, c.xSide, c.ySide, c.nest),
                    expected, 1E-5 * expected)
            << c.x << ", " << c.y;
    }
}

}  // namespace
}  // namespace kestro::engine
