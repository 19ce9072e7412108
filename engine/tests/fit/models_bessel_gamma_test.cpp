// The Bessel function K of real order and the gamma function against the
// standard library's special functions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/fit/bessel_and_gamma.hpp"

namespace {

using kestro::fit::BESSEL_K_REAL;
using kestro::fit::GAMMA_FUNCTION;

constexpr double kInfinity = 1.79e308;
const double kPi = std::acos(-1.0);

const std::vector<double> kOrders = {0.0, 0.1, 0.25, 0.5, 0.5001, 0.75, 0.999};
// Both sides of every change of method (1e-10, 1, 4) and up to the largest
// argument with a plain value.
const std::vector<double> kArguments = {2e-10, 1e-6, 1e-3, 0.1, 0.5,  0.999, 1.0,   1.001,
                                        2.0,   3.0,  3.999, 4.0, 4.001, 10.0, 50.0, 300.0, 700.0};

TEST(BesselK, PlainValuesOverATableOfOrdersAndArguments) {
    constexpr std::int32_t orders = 12;
    for (double x : kArguments) {
        for (double alpha : kOrders) {
            std::vector<double> bk(orders);
            ASSERT_EQ(BESSEL_K_REAL(x, alpha, orders, 1, bk), orders) << x << " " << alpha;
            for (std::int32_t i = 0; i < orders; ++i) {
                const double expected = std::cyl_bessel_k(alpha + i, x);
                EXPECT_NEAR(bk[static_cast<std::size_t>(i)], expected, 1e-12 * expected)
                    << "x " << x << " order " << alpha + i;
            }
        }
    }
}

TEST(BesselK, ScaledValues) {
    constexpr std::int32_t orders = 4;
    for (double x : {0.3, 2.0, 7.5, 400.0, 700.0}) {
        for (double alpha : {0.0, 0.3, 0.8}) {
            std::vector<double> bk(orders);
            ASSERT_EQ(BESSEL_K_REAL(x, alpha, orders, 2, bk), orders);
            for (std::int32_t i = 0; i < orders; ++i) {
                const double expected = std::cyl_bessel_k(alpha + i, x) * std::exp(x);
                EXPECT_NEAR(bk[static_cast<std::size_t>(i)], expected, 1e-12 * expected)
                    << "x " << x << " order " << alpha + i;
            }
        }
    }
    // Beyond the plain range only scaled values exist; beyond 1/eps the
    // leading term sqrt(pi / 2x) is exact to rounding for every order.
    std::vector<double> bk(3);
    ASSERT_EQ(BESSEL_K_REAL(1e4, 0.25, 3, 2, bk), 3);
    const long double reference = std::cyl_bessel_kl(0.25L, 1e4L) * std::exp(1e4L);
    EXPECT_NEAR(bk[0], static_cast<double>(reference), 1e-13 * bk[0]);
    ASSERT_EQ(BESSEL_K_REAL(1e17, 0.25, 3, 2, bk), 3);
    for (double value : bk) {
        EXPECT_NEAR(value, std::sqrt(kPi / 2e17), 1e-15 * value);
    }
}

TEST(BesselK, TinyArgumentsUseTheLeadingTerms) {
    // At or below 1e-10 the short series drops terms of relative size x.
    for (double x : {1e-10, 1e-12, 1e-20}) {
        for (double alpha : {0.0, 0.2, 0.5, 0.7}) {
            std::vector<double> bk(3);
            ASSERT_EQ(BESSEL_K_REAL(x, alpha, 3, 1, bk), 3);
            for (std::int32_t i = 0; i < 3; ++i) {
                const double expected = std::cyl_bessel_k(alpha + i, x);
                EXPECT_NEAR(bk[static_cast<std::size_t>(i)], expected, (2 * x + 1e-13) * expected)
                    << "x " << x << " order " << alpha + i;
            }
        }
    }
}

TEST(BesselK, HigherOrdersThatOverflowComeBackAsRatios) {
    for (double x : {1e-3, 0.5, 2.0}) {
        const double alpha = 0.3;
        constexpr std::int32_t orders = 200;
        std::vector<double> bk(orders);
        const std::int32_t computed = BESSEL_K_REAL(x, alpha, orders, 1, bk);
        ASSERT_GT(computed, 0);
        ASSERT_LT(computed, orders);
        const auto last = static_cast<std::size_t>(computed - 1);
        const long double lastPlain = std::cyl_bessel_kl(alpha + computed - 1.0L, (long double)x);
        const long double firstBeyond = std::cyl_bessel_kl(alpha + computed, (long double)x);
        EXPECT_LT(lastPlain, kInfinity);
        EXPECT_GT(firstBeyond, kInfinity);
        EXPECT_NEAR(bk[last], static_cast<double>(lastPlain), 1e-12 * bk[last]);
        // The slots beyond hold K(v+1)/K(v).
        const double ratio = static_cast<double>(firstBeyond / lastPlain);
        EXPECT_NEAR(bk[last + 1], ratio, 1e-12 * ratio) << x;
    }
}

TEST(BesselK, RejectedArgumentsComputeNothing) {
    struct Case {
        double x, alpha;
        std::int32_t count, scaling;
    };
    const std::vector<Case> cases = {
        {0.0, 0.5, 3, 1},   {-1.0, 0.5, 3, 1}, {1.0, -0.1, 3, 1}, {1.0, 1.0, 3, 1},
        {1.0, 0.5, 3, 0},   {1.0, 0.5, 3, 3},  {706.0, 0.5, 3, 1}, {1.0, 0.5, 0, 1},
        {1.0, 0.5, -2, 1},  {std::numeric_limits<double>::quiet_NaN(), 0.5, 3, 1},
    };
    for (const Case& c : cases) {
        std::vector<double> bk(3, -7.0);
        EXPECT_EQ(BESSEL_K_REAL(c.x, c.alpha, c.count, c.scaling, bk), std::min(c.count, 0) - 2)
            << c.x << " " << c.alpha << " " << c.count << " " << c.scaling;
        EXPECT_EQ(bk, std::vector<double>(3, -7.0));
    }
    // A result array shorter than the orders asked for is refused, not overrun.
    std::vector<double> shortArray(2, -7.0);
    EXPECT_LT(BESSEL_K_REAL(1.0, 0.5, 3, 1, shortArray), 0);
    EXPECT_EQ(shortArray, std::vector<double>(2, -7.0));
    // Scaled values remain available beyond the plain range.
    std::vector<double> bk(1);
    EXPECT_EQ(BESSEL_K_REAL(706.0, 0.5, 1, 2, bk), 1);
}

TEST(GammaFunction, KnownValuesPolesAndOverflow) {
    EXPECT_DOUBLE_EQ(GAMMA_FUNCTION(1.0), 1.0);
    EXPECT_DOUBLE_EQ(GAMMA_FUNCTION(0.5), std::sqrt(kPi));
    EXPECT_DOUBLE_EQ(GAMMA_FUNCTION(5.0), 24.0);
    EXPECT_DOUBLE_EQ(GAMMA_FUNCTION(-0.5), -2.0 * std::sqrt(kPi));
    EXPECT_DOUBLE_EQ(GAMMA_FUNCTION(-1.5), 4.0 / 3.0 * std::sqrt(kPi));
    for (double pole : {0.0, -1.0, -3.0}) {
        EXPECT_EQ(GAMMA_FUNCTION(pole), kInfinity) << pole;
    }
    EXPECT_EQ(GAMMA_FUNCTION(171.7), kInfinity);
    EXPECT_EQ(GAMMA_FUNCTION(1e-309), kInfinity);  // 1/x would overflow
    EXPECT_DOUBLE_EQ(GAMMA_FUNCTION(1e-300), 1e300);
}

TEST(GammaFunction, AgreesWithTheStandardLibrary) {
    // Stirling's series above 12 loses about |log Gamma| ulps in the
    // exponential; below 0 the reflection's sin(pi x) loses about
    // 1/distance-to-the-pole ulps.
    for (double x = -9.95; x < 171.6; x += 0.0731) {
        const double expected = std::tgamma(x);
        double relative = std::abs(x) < 12.0 ? 1e-14 : 3e-13;
        if (x < 0.0) {
            relative += 1e-15 / std::abs(x - std::round(x));
        }
        const double tolerance = relative * std::abs(expected);
        EXPECT_NEAR(GAMMA_FUNCTION(x), expected, tolerance) << x;
    }
    for (double x : {1e-15, 1e-8, 0.999999, 1.000001, 2.0, 11.999, 12.0, 12.001, 171.6}) {
        const double expected = std::tgamma(x);
        EXPECT_NEAR(GAMMA_FUNCTION(x), expected, 3e-13 * expected) << x;
    }
}

}  // namespace
