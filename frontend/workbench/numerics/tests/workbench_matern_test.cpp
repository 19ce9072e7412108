// The Matern correlation, the gamma function and the Bessel function against
// the standard library's, within the accuracy of their coefficient tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "frontend/workbench/numerics/bessel_k.hpp"
#include "frontend/workbench/numerics/matern.hpp"

namespace {

using namespace kestro::workbench;

// Lanczos' six coefficients give about 2e-10 relative. The gamma-term
// expansions, cut after five coefficients, leave up to 3e-9 on K (worst just
// below the switch point 2, where Temme's series leans on them most; with
// all seven and eight coefficients it would be 2e-10).
constexpr double kGammaAccuracy = 3e-10;
constexpr double kBesselAccuracy = 4e-9;

double relativeError(double value, double reference) {
    return std::fabs(value - reference) / std::fabs(reference);
}

TEST(GammaFunction, AgainstTgamma) {
    EXPECT_LT(relativeError(gamma_fn(1.0), 1.0), kGammaAccuracy);
    EXPECT_LT(relativeError(gamma_fn(5.0), 24.0), kGammaAccuracy);
    EXPECT_LT(relativeError(gamma_fn(0.5), std::sqrt(std::acos(-1.0))), kGammaAccuracy);
    for (double x = 0.05; x < 60.0; x *= 1.13) {
        EXPECT_LT(relativeError(gamma_fn(x), std::tgamma(x)), kGammaAccuracy) << x;
        EXPECT_NEAR(gamma_ln(x), std::lgamma(x), kGammaAccuracy * std::max(1.0, std::fabs(std::lgamma(x)))) << x;
    }
}

TEST(BesselK, AgainstCylBesselK) {
    for (double nu : {0.0, 0.1, 0.25, 0.5, 0.75, 1.0, 1.3, 2.0, 3.7, 10.5, 25.2, 49.9}) {
        for (double x : {1e-3, 0.05, 0.4, 1.0, 1.7, 1.999, 2.0, 2.5, 5.0, 20.0, 100.0, 600.0}) {
            const double reference = std::cyl_bessel_k(nu, x);
            if (!std::isfinite(reference) || reference < 1e-300) continue;
            EXPECT_LT(relativeError(bessel_k(x, nu), reference), kBesselAccuracy) << "nu " << nu << " x " << x;
        }
    }
}

TEST(BesselK, BothSidesOfTheSwitchPointAgree) {
    for (double nu : {0.2, 1.0, 2.6}) {
        const double below = bessel_k(std::nextafter(2.0, 0.0), nu);
        const double at = bessel_k(2.0, nu);
        EXPECT_LT(relativeError(below, at), kBesselAccuracy) << nu;
    }
}

TEST(BesselK, ArgumentsWithoutAValue) {
    EXPECT_EQ(bessel_k(0.0, 1.0), 0.0);
    EXPECT_EQ(bessel_k(-1.0, 1.0), 0.0);
    EXPECT_EQ(bessel_k(1.0, -0.5), 0.0);
    EXPECT_EQ(bessel_k(std::numeric_limits<double>::infinity(), 1.0), 0.0);
    EXPECT_EQ(bessel_k(std::numeric_limits<double>::quiet_NaN(), 1.0), 0.0);
    EXPECT_TRUE(std::isnan(bessel_k(1.0, 40000.0)));
    EXPECT_EQ(bessel_k(800.0, 1.0), 0.0);  // underflows
    EXPECT_TRUE(std::isinf(bessel_k(1e-8, 45.0)));  // overflows
}

TEST(ChebyshevEval, SeriesAndItsInterval) {
    // T0/2 + T1 + T2 at y: the coefficients 2, 1, 1 give 1 + y + (2y^2 - 1).
    const std::array<double, 3> c{2.0, 1.0, 1.0};
    for (double y : {-1.0, -0.3, 0.0, 0.6, 1.0})
        EXPECT_NEAR(chebyshev_eval(-1, 1, c, 3, y).value(), 1 + y + (2 * y * y - 1), 1e-15) << y;
    // Another interval maps onto [-1, 1].
    EXPECT_NEAR(chebyshev_eval(2, 6, c, 3, 5).value(), 1 + 0.5 + (2 * 0.25 - 1), 1e-15);
    EXPECT_FALSE(chebyshev_eval(-1, 1, c, 3, 1.5).has_value());
    EXPECT_EQ(std::string(kChebyshevOutOfRange), "X not in range.");
}

TEST(BesselGammaTerms, AgainstTgamma) {
    for (double mu : {-0.5, -0.2, 0.001, 0.3, 0.5}) {
        const BesselGammaTerms terms = bessel_gamma_terms(mu);
        EXPECT_NEAR(terms.gampl, 1.0 / std::tgamma(1.0 + mu), 1e-9) << mu;
        EXPECT_NEAR(terms.gammi, 1.0 / std::tgamma(1.0 - mu), 1e-9) << mu;
        const double gam1 = (1.0 / std::tgamma(1.0 - mu) - 1.0 / std::tgamma(1.0 + mu)) / (2.0 * mu);
        EXPECT_NEAR(terms.gam1, gam1, 1e-8) << mu;
    }
}

double referenceCorrelation(double nu, double t) {
    return std::pow(t, nu) * std::cyl_bessel_k(nu, t) / (std::pow(2.0, nu - 1.0) * std::tgamma(nu));
}

TEST(MaternTerm, AgainstTheStandardSpecialFunctions) {
    for (double nu : {0.05, 0.3, 0.5, 0.999, 1.0, 1.5, 2.0, 2.7, 7.25, 15.0, 30.5, 49.9}) {
        for (double t : {1e-3, 0.01, 0.3, 1.0, 1.999, 2.0, 4.0, 10.0, 40.0, 150.0}) {
            const double reference = referenceCorrelation(nu, t);
            if (reference < 1e-250) continue;
            EXPECT_LT(relativeError(maternTerm(nu, t), reference), kBesselAccuracy + kGammaAccuracy)
                << "nu " << nu << " t " << t;
        }
    }
}

TEST(MaternTerm, ClosedFormsAndLimits) {
    for (double t : {0.001, 0.2, 1.0, 3.7, 25.0}) {
        EXPECT_LT(relativeError(maternTerm(0.5, t), std::exp(-t)), kBesselAccuracy) << t;
        EXPECT_LT(relativeError(maternTerm(1.5, t), (1 + t) * std::exp(-t)), kBesselAccuracy) << t;
    }
    EXPECT_EQ(maternTerm(1.3, 0.0), 1.0);
    EXPECT_EQ(maternTerm(0.7, -2.0), 1.0);
    EXPECT_EQ(maternTerm(1.3, 2000.0), 0.0);  // K underflows
}

// The reference correlation in logarithms, from the standard library's K and
// log-gamma, so that neither K nor 2^(nu-1) Gamma(nu) overflows before the
// ratio is taken; no value where the library's K itself leaves the doubles.
std::optional<double> libraryCorrelation(double nu, double t) {
    const double k = std::cyl_bessel_k(nu, t);
    if (!std::isfinite(k) || k < 1e-300) return std::nullopt;
    return std::exp(nu * std::log(t) + std::log(k) - (nu - 1) * std::log(2.0) - std::lgamma(nu));
}

// Half-integer smoothness n + 1/2 in closed form, also where K overflows:
// K_{n+1/2}(t) = sqrt(pi / (2t)) e^-t sum_{k=0..n} (n+k)! / (k! (n-k)! (2t)^k),
// summed in logarithms.
double halfIntegerCorrelation(int n, double t) {
    std::vector<double> logTerms;
    for (int k = 0; k <= n; ++k)
        logTerms.push_back(std::lgamma(n + k + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0) -
                           k * std::log(2 * t));
    const double largest = *std::max_element(logTerms.begin(), logTerms.end());
    double sum = 0;
    for (double logTerm : logTerms) sum += std::exp(logTerm - largest);
    const double logK = 0.5 * std::log(std::acos(-1.0) / (2 * t)) - t + largest + std::log(sum);
    const double nu = n + 0.5;
    return std::exp(nu * std::log(t) + logK - (nu - 1) * std::log(2.0) - std::lgamma(nu));
}

TEST(MaternTerm, BesselFormUpToWhereTheGammaFunctionOverflows) {
    // Around 50, 100 and 170, and just below the gamma function's overflow at
    // 171.62, against the standard library wherever its K is a double.
    for (double nu : {49.9, 50.0, 50.5, 99.2, 100.0, 137.5, 152.0, 169.7, 170.0, 171.6}) {
        for (double t : {0.5, 1.0, 2.5, 4.0, 9.0, 20.0, 35.0, 60.0, 150.0}) {
            const std::optional<double> reference = libraryCorrelation(nu, t);
            if (!reference || *reference < 1e-250) continue;
            EXPECT_LT(relativeError(maternTerm(nu, t), *reference), kBesselAccuracy + kGammaAccuracy)
                << "nu " << nu << " t " << t;
        }
    }
    // Half-integer smoothness in closed form, at distances where K itself
    // lies far beyond the doubles.
    for (int n : {49, 99, 169}) {
        for (double t : {1e-6, 1e-3, 0.05, 1.0, 3.0, 12.0, 30.0}) {
            EXPECT_LT(relativeError(maternTerm(n + 0.5, t), halfIntegerCorrelation(n, t)), kBesselAccuracy)
                << "nu " << n + 0.5 << " t " << t;
        }
    }
}

TEST(MaternTerm, NoJumpAtFifty) {
    // At h/A1 = 1 smoothness 50 correlates 0.99491 (the standard library's
    // K gives 0.9949112), and so do its neighbours; the Gaussian form there
    // would be e^-1 = 0.36788.
    EXPECT_NEAR(maternTerm(50.0, 1.0), 0.9949112, 1e-7);
    EXPECT_NEAR(maternTerm(49.999, 1.0), maternTerm(50.001, 1.0), 1e-6);
}

TEST(MaternTerm, BeyondTheGammaFunctionsRangeIsTheGaussianForm) {
    for (double nu : {171.63, 200.0, 1e6, std::numeric_limits<double>::infinity()}) {
        for (double t : {0.1, 1.0, 2.5}) EXPECT_EQ(maternTerm(nu, t), std::exp(-t * t)) << nu;
    }
    // Just below the switch the Bessel form still holds.
    EXPECT_GT(maternTerm(171.62, 1.0), 0.99);
    EXPECT_LT(relativeError(maternTerm(171.62, 25.0), libraryCorrelation(171.62, 25.0).value()),
              kBesselAccuracy + kGammaAccuracy);
}

TEST(MaternTerm, TinyDistanceWithLargeSmoothnessIsFullyCorrelated) {
    // K of order 45 at 1e-8 lies beyond the doubles; the correlation there is 1.
    EXPECT_NEAR(maternTerm(45.0, 1e-8), 1.0, 1e-8);
    EXPECT_NEAR(maternTerm(45.0, 1e-4), 1.0, 1e-6);
    // Where even the scaled K overflows.
    EXPECT_EQ(maternTerm(45.0, 1e-250), 1.0);
    EXPECT_EQ(maternTerm(170.0, 1e-250), 1.0);
}

TEST(MaternTerm, SmoothnessWithoutACorrelation) {
    EXPECT_EQ(maternTerm(0.0, 1.0), 0.0);
    EXPECT_EQ(maternTerm(-0.5, 1.0), 0.0);
    EXPECT_EQ(maternTerm(std::numeric_limits<double>::quiet_NaN(), 1.0), 0.0);
}

TEST(HyperbolicFunctions, Definitions) {
    for (double x : {-3.0, -1e-9, 0.0, 1e-12, 0.5, 4.0}) {
        EXPECT_NEAR(sinh_fn(x), (std::exp(x) - std::exp(-x)) / 2, 1e-15 * std::cosh(x)) << x;
        EXPECT_NEAR(cosh_fn(x), (std::exp(x) + std::exp(-x)) / 2, 1e-15 * std::cosh(x)) << x;
    }
    EXPECT_DOUBLE_EQ(sinh_fn(1e-9) / 1e-9, 1.0);
}

}  // namespace
