// The Matern correlation against the Bessel and gamma functions of the
// standard library, its elementary cases, its limits and the model 7 values.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/fit/bessel_and_gamma.hpp"
#include "engine/fit/matern.hpp"
#include "engine/fit/model_gamma.hpp"

namespace {

using kestro::fit::maternCorrelation;
using kestro::fit::maternVariogram;

double referenceCorrelation(double A, double nu, double h) {
    const double x = h / A;
    return std::pow(x, nu) * std::cyl_bessel_k(nu, x) / (std::pow(2.0, nu - 1.0) * std::tgamma(nu));
}

TEST(MaternCorrelation, AgreesWithTheStandardSpecialFunctions) {
    const double A = 3.0;
    for (double nu : {0.05, 0.3, 0.5, 0.999, 1.0, 1.5, 2.7, 7.25, 15.0, 30.5, 49.99}) {
        for (double x : {1e-4, 0.01, 0.3, 1.0, 2.5, 4.0, 10.0, 40.0, 150.0, 600.0}) {
            const double expected = referenceCorrelation(A, nu, A * x);
            EXPECT_NEAR(maternCorrelation(A, nu, A * x), expected, 1e-12 * expected)
                << "nu " << nu << " x " << x;
        }
    }
}

TEST(MaternCorrelation, ElementaryCases) {
    for (double x : {0.001, 0.2, 1.0, 3.7, 25.0}) {
        EXPECT_NEAR(maternCorrelation(1.0, 0.5, x), std::exp(-x), 1e-14 * std::exp(-x)) << x;
        const double smoother = (1.0 + x) * std::exp(-x);
        EXPECT_NEAR(maternCorrelation(1.0, 1.5, x), smoother, 1e-14 * smoother) << x;
    }
    // Smoothness 0.5 is the exponential model with the same range, in both precisions.
    const kestro::fit::FittingVector matern(std::array<double, 4>{0.4, 12.0, 3.0, 0.5});
    const kestro::fit::FittingVector exponential(std::array<double, 3>{0.4, 12.0, 3.0});
    const kestro::fit::ModelSettings maternSettings{7, 0.4f, 3.0f, 12.0f, 0, 0, 0.5f};
    const kestro::fit::ModelSettings exponentialSettings{2, 0.4f, 3.0f, 12.0f, 0, 0, 0.0f};
    for (float h : {0.5f, 6.0f, 12.0f, 40.0f}) {
        EXPECT_NEAR(kestro::fit::modelGamma64(matern, h, 7),
                    kestro::fit::modelGamma64(exponential, h, 2), 1e-14);
        EXPECT_NEAR(kestro::fit::modelGamma32(maternSettings, h),
                    kestro::fit::modelGamma32(exponentialSettings, h), 1e-6f);
    }
}

TEST(MaternCorrelation, GaussianFormFromSmoothnessFifty) {
    const double A = 2.0;
    for (double h : {0.1, 1.0, 2.0, 5.0}) {
        const double gaussian = std::exp(-(h / A) * (h / A));
        EXPECT_EQ(maternCorrelation(A, 50.0, h), gaussian);
        EXPECT_EQ(maternCorrelation(A, 120.0, h), gaussian);
        // Just below the switch the Bessel form still holds, far from the Gaussian.
        const double below = referenceCorrelation(A, 49.999, h);
        EXPECT_NEAR(maternCorrelation(A, 49.999, h), below, 1e-12 * below);
    }
    EXPECT_GT(maternCorrelation(A, 49.999, 2.0) - maternCorrelation(A, 50.0, 2.0), 0.5);
    // Model 7 with ALFA of 50 is the Gaussian model with the same A1.
    const kestro::fit::FittingVector matern(std::array<double, 4>{0.4, 12.0, 3.0, 50.0});
    const kestro::fit::FittingVector gaussian(std::array<double, 3>{0.4, 12.0, 3.0});
    EXPECT_EQ(kestro::fit::modelGamma64(matern, 9.0, 7), kestro::fit::modelGamma64(gaussian, 9.0, 3));
}

TEST(MaternCorrelation, LimitsAtZeroAndFarAway) {
    EXPECT_EQ(maternCorrelation(1.0, 1.3, 0.0), 1.0);
    EXPECT_EQ(maternCorrelation(1.0, 1.3, -2.0), 1.0);
    EXPECT_EQ(maternCorrelation(1.0, 0.2, 705.35), 0.0);
    EXPECT_GT(maternCorrelation(1.0, 0.2, 705.0), 0.0);
    // Beyond h/A1 = 705.342 model 7 gives the full sill in both precisions.
    const kestro::fit::FittingVector P(std::array<double, 4>{0.25, 1.0, 2.0, 0.2});
    EXPECT_EQ(kestro::fit::modelGamma64(P, 706.0, 7), 2.25);
    const kestro::fit::ModelSettings settings{7, 0.25f, 2.0f, 1.0f, 0, 0, 0.2f};
    EXPECT_EQ(kestro::fit::modelGamma32(settings, 706.0f), 2.25f);
    EXPECT_EQ(kestro::fit::modelGamma32(settings, 0.0f), 0.25f);
}

TEST(MaternCorrelation, OverflowingBesselValueGivesCorrelationOne) {
    // K of order 49.5 at 1e-6 exceeds the 64-bit range: the Bessel routine
    // returns fewer plain orders than asked, and the last slot is no value.
    std::array<double, 50> bessel{};
    ASSERT_LT(kestro::fit::BESSEL_K_REAL(1e-6, 0.5, 50, 1, bessel), 50);
    EXPECT_EQ(maternCorrelation(1.0, 49.5, 1e-6), 1.0);

    // Near 0, rho = 1 - x^2 / (4 (nu - 1)) + O(x^4), across the overflow
    // edge; where K overflows the value 1 is within x^2 / (4 (nu - 1)) < 1e-11.
    for (double nu : {20.5, 35.25, 49.5, 49.99}) {
        for (double x = 1e-9; x < 1e-2; x *= 3.0) {
            const double expected = 1.0 - x * x / (4.0 * (nu - 1.0));
            EXPECT_NEAR(maternCorrelation(1.0, nu, x), expected, 1e-11) << "nu " << nu << " x " << x;
        }
    }
}

TEST(MaternCorrelation, UndefinedSmoothnessDoesNotFail) {
    // Rejected before any run; here only a finite correlation is required.
    for (double nu : {0.0, -1.0, std::nan("")}) {
        const double rho = maternCorrelation(1.0, nu, 0.5);
        EXPECT_TRUE(std::isfinite(rho)) << nu;
    }
}

// C0 + C1 (1 - rho) in single precision, with rho rounded to single
// precision first; rho from the closed forms of smoothness 0.5 and 1.5 and,
// for 1.25, from the standard library's Bessel and gamma functions.
TEST(MaternVariogram, RoundsTheCorrelationToSinglePrecisionFirst) {
    const float C0 = 0.3f, C1 = 1.7f, A1 = 25.0f;
    const struct {
        float ALFA;
        double (*rho)(double x);
    } forms[] = {
        {0.5f, [](double x) { return std::exp(-x); }},
        {1.5f, [](double x) { return (1.0 + x) * std::exp(-x); }},
        {1.25f, [](double x) { return referenceCorrelation(1.0, 1.25, x); }},
    };
    for (const auto& form : forms) {
        for (float h : {0.5f, 10.0f, 25.0f, 80.0f}) {
            const auto rho = static_cast<float>(form.rho(static_cast<double>(h) / 25.0));
            const float expected = C0 + C1 * (1.0f - rho);
            EXPECT_EQ(maternVariogram(C0, C1, A1, form.ALFA, h), expected) << form.ALFA << " " << h;
            const kestro::fit::ModelSettings settings{7, C0, C1, A1, 0, 0, form.ALFA};
            EXPECT_EQ(kestro::fit::modelGamma32(settings, h), expected) << form.ALFA << " " << h;
        }
        // At distance 0 the correlation is 1: the nugget alone.
        EXPECT_EQ(maternVariogram(C0, C1, A1, form.ALFA, 0.0f), C0);
    }
}

}  // namespace
