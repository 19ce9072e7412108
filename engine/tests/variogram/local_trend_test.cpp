/*
 * Checks the least-squares fit of a six-term quadratic surface to a neighbourhood's points. The
 * helpers make coordinates first and add values afterwards, because the values depend on the
 * stored coordinates; fit() then runs the routine and gathers its status, coefficients, covariance
 * and residuals. Those are compared with a known surface, with a separate long double solve, or,
 * where the points cannot determine six coefficients, with the untouched values and zeros.
 * Coefficient order is shared by every helper, so it must change in all of them together.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/core/variogram/local_trend.hpp"

namespace {

using kestro::engine::fitLocalTrend;
using kestro::engine::kTrendTerms;
using kestro::engine::LocalTrend;
using kestro::engine::NeighbourhoodCopy;
using kestro::engine::TrendStatus;

constexpr std::size_t kTerms = kTrendTerms;
using Coefficients = std::array<double, kTerms>;

struct Points {
    std::vector<float> x, y, z;
    NeighbourhoodCopy copy() const { return {x, y, z}; }
};

// Term order is 1, x, y, xy, x², y². The arrays f in leastSquares and in the noisy test repeat it,
// since coefficients are compared index by index.
double surface(const Coefficients& b, double x, double y) {
    return b[0] + b[1] * x + b[2] * y + b[3] * x * y + b[4] * x * x + b[5] * y * y;
}

// Leaves z empty, so a caller must fill it before fit(), which sizes the residuals from z. x and y
// are drawn in turn from one engine; swapping the two draws would change every data set.
Points scattered(std::size_t count, unsigned seed, double low, double high) {
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> coordinate(low, high);
    Points points;
    for (std::size_t i = 0; i < count; ++i) {
        points.x.push_back(static_cast<float>(coordinate(engine)));
        points.y.push_back(static_cast<float>(coordinate(engine)));
    }
    return points;
}

void giveValues(Points& points, const Coefficients& b) {
    points.z.clear();
    // Evaluated at the coordinates already rounded to float, so the only departure from the
    // surface is the rounding of z itself.
    for (std::size_t i = 0; i < points.x.size(); ++i)
        points.z.push_back(static_cast<float>(surface(b, points.x[i], points.y[i])));
}

struct Fitted {
    TrendStatus status;
    LocalTrend trend;
    std::vector<float> residuals;
};

Fitted fit(const Points& points) {
    Fitted fitted;
    // The buffer needs its full size before trend.residuals is set to it, because the tests read
    // the fit's output from this vector. The filler -777 matches no expected residual, so an entry
    // left unwritten shows up as a failure.
    fitted.residuals.assign(points.z.size(), -777.0f);
    fitted.trend.residuals = fitted.residuals;
    fitted.status = fitLocalTrend(points.copy(), fitted.trend);
    return fitted;
}

// Column by column storage: with six terms, row 1 of column 2 (counted from 0) is element 1 + 2 *
// 6 = 13.
double covariance(const LocalTrend& trend, std::size_t j, std::size_t k) { return trend.covariance[j + k * kTerms]; }

// Ordinary least squares written out here: normal equations in long double,
// solved and inverted by Gaussian elimination with partial pivoting.
struct Reference {
    std::array<long double, kTerms> coefficients{};
    std::array<std::array<long double, kTerms>, kTerms> covariance{};
};

// Each row of m has 13 columns: 0 to 5 hold the normal matrix, 6 to 11 start as the identity and
// end as its inverse, and 12 holds the right-hand side. Needs more than six points that determine
// the surface; with exactly six the division by n - kTerms would be by zero.
Reference leastSquares(const Points& p) {
    const std::size_t n = p.z.size();
    std::array<std::array<long double, 2 * kTerms + 1>, kTerms> m{};
    for (std::size_t i = 0; i < n; ++i) {
        const long double x = p.x[i], y = p.y[i];
        const std::array<long double, kTerms> f{1.0L, x, y, x * y, x * x, y * y};
        for (std::size_t j = 0; j < kTerms; ++j) {
            for (std::size_t k = 0; k < kTerms; ++k) m[j][k] += f[j] * f[k];
            m[j][2 * kTerms] += f[j] * p.z[i];
        }
    }
    for (std::size_t j = 0; j < kTerms; ++j) m[j][kTerms + j] = 1.0L;
    for (std::size_t c = 0; c < kTerms; ++c) {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < kTerms; ++r)
            if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
        // The whole row moves, identity part and right-hand side included, so the solution and the
        // inverse keep their column order.
        std::swap(m[c], m[pivot]);
        // Copied first, because the loop below turns m[c][c] itself into 1 partway through the
        // row.
        const long double d = m[c][c];
        for (auto& v : m[c]) v /= d;
        // Rows above the pivot are cleared as well as those below, so the left block ends as the
        // identity and no back substitution is needed.
        for (std::size_t r = 0; r < kTerms; ++r) {
            if (r == c) continue;
            const long double f = m[r][c];
            for (std::size_t k = 0; k < m[r].size(); ++k) m[r][k] -= f * m[c][k];
        }
    }
    Reference reference;
    for (std::size_t j = 0; j < kTerms; ++j) reference.coefficients[j] = m[j][2 * kTerms];
    long double squares = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const long double x = p.x[i], y = p.y[i];
        const std::array<long double, kTerms> f{1.0L, x, y, x * y, x * x, y * y};
        long double t = 0;
        for (std::size_t k = 0; k < kTerms; ++k) t += reference.coefficients[k] * f[k];
        squares += (p.z[i] - t) * (p.z[i] - t);
    }
    // Residual variance times the inverse normal matrix. Six coefficients use up six degrees of
    // freedom, so 60 points divide the squares by 54.
    for (std::size_t j = 0; j < kTerms; ++j)
        for (std::size_t k = 0; k < kTerms; ++k)
            reference.covariance[j][k] = squares / static_cast<long double>(n - kTerms) * m[j][kTerms + k];
    return reference;
}

// Over 0 to 100 in x and y this surface stays between -16 and about 28, where rounding to float
// costs at most about 1e-6, well inside the 2e-5 allowed for residuals.
const Coefficients kQuadratic{2.0, 0.05, -0.03, 0.001, 0.002, -0.0015};

TEST(LocalTrend, ExactQuadraticLeavesNoResidualAndNoCovariance) {
    // Seven is the smallest count that is fitted; six is expected to give tooFewNeighbours.
    for (const std::size_t count : {7u, 12u, 40u, 200u}) {
        Points points = scattered(count, 11u + static_cast<unsigned>(count), 0.0, 100.0);
        giveValues(points, kQuadratic);
        const Fitted fitted = fit(points);
        ASSERT_EQ(fitted.status, TrendStatus::fitted) << count;
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_NEAR(fitted.residuals[i], 0.0f, 2e-5f) << count << " point " << i;
        for (std::size_t k = 0; k < kTerms; ++k) {
            EXPECT_NEAR(fitted.trend.coefficients[k], kQuadratic[k], 1e-5 * (1.0 + std::abs(kQuadratic[k])))
                << count << " b" << k + 1;
            // The covariance scales with the sum of squared residuals, so it vanishes along with
            // them.
            for (std::size_t j = 0; j < kTerms; ++j) EXPECT_NEAR(covariance(fitted.trend, j, k), 0.0, 1e-9);
        }
    }
}

// Values with scatter about a quadratic: coefficients and covariance as an
// independent least-squares solve gives them.
TEST(LocalTrend, NoisyValuesMatchAnIndependentLeastSquaresSolve) {
    Points points = scattered(60, 5u, 0.0, 50.0);
    std::mt19937 engine(77u);
    std::normal_distribution<double> noise(0.0, 0.4);
    points.z.clear();
    for (std::size_t i = 0; i < points.x.size(); ++i)
        points.z.push_back(static_cast<float>(surface(kQuadratic, points.x[i], points.y[i]) + noise(engine)));

    const Fitted fitted = fit(points);
    ASSERT_EQ(fitted.status, TrendStatus::fitted);
    const Reference reference = leastSquares(points);
    for (std::size_t k = 0; k < kTerms; ++k) {
        const double expected = static_cast<double>(reference.coefficients[k]);
        EXPECT_NEAR(fitted.trend.coefficients[k], expected, 1e-7 + 1e-6 * std::abs(expected)) << "b" << k + 1;
        for (std::size_t j = 0; j < kTerms; ++j) {
            const double c = static_cast<double>(reference.covariance[j][k]);
            // The tolerance follows the two standard deviations, as the terms differ greatly in
            // scale, and it does not shrink to nothing when an off-diagonal entry is near zero.
            EXPECT_NEAR(covariance(fitted.trend, j, k), c, 1e-5 * std::sqrt(static_cast<double>(
                                                                     reference.covariance[j][j] * reference.covariance[k][k])))
                << "C(" << j + 1 << "," << k + 1 << ")";
        }
    }
    // Residuals are the values less the trend at each neighbour.
    for (std::size_t i = 0; i < points.z.size(); ++i) {
        // Uses the reference coefficients, not the fitted ones, so an error common to fitted
        // coefficients and residuals cannot cancel out.
        long double t = 0;
        const long double x = points.x[i], y = points.y[i];
        const std::array<long double, kTerms> f{1.0L, x, y, x * y, x * x, y * y};
        for (std::size_t k = 0; k < kTerms; ++k) t += reference.coefficients[k] * f[k];
        EXPECT_NEAR(fitted.residuals[i], static_cast<double>(points.z[i] - t), 1e-5) << i;
    }
}

struct DegenerateCase {
    const char* name;
    Points points;
    TrendStatus status;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const DegenerateCase& c, std::ostream* out) { *out << c.name; }

Points onCurve(std::size_t count, double (*xOf)(double), double (*yOf)(double)) {
    Points p;
    for (std::size_t i = 0; i < count; ++i) {
        // t stops short of 1, so a closed curve does not repeat its first point: 30 points on the
        // circle lie 12 degrees apart.
        const double t = static_cast<double>(i) / static_cast<double>(count);
        p.x.push_back(static_cast<float>(xOf(t)));
        p.y.push_back(static_cast<float>(yOf(t)));
    }
    return p;
}

std::vector<DegenerateCase> degenerateCases() {
    std::vector<DegenerateCase> cases;
    cases.push_back({"SixNeighbours", scattered(6, 3u, 0.0, 10.0), TrendStatus::tooFewNeighbours});
    cases.push_back({"OneNeighbour", scattered(1, 3u, 0.0, 10.0), TrendStatus::tooFewNeighbours});
    cases.push_back({"OnTheXAxis", onCurve(20, [](double t) { return 100.0 * t; }, [](double) { return 0.0; }),
                     TrendStatus::singular});
    // Rounding to float moves these points slightly off the line, so the dependence among the
    // terms is only approximate and must still be reported as singular.
    cases.push_back({"OnATiltedLine",
                     onCurve(20, [](double t) { return 3.0 + 77.0 * t; }, [](double t) { return 5.0 + 0.37 * 77.0 * t; }),
                     TrendStatus::singular});
    // x^2 + y^2 is a combination of 1, x and y on a circle.
    cases.push_back({"OnACircle",
                     onCurve(30, [](double t) { return 20.0 + 10.0 * std::cos(6.283185307179586 * t); },
                             [](double t) { return 30.0 + 10.0 * std::sin(6.283185307179586 * t); }),
                     TrendStatus::singular});
    cases.push_back({"AllAtOnePlace", onCurve(10, [](double) { return 4.0; }, [](double) { return 9.0; }),
                     TrendStatus::singular});
    // Values run from 1.5 to 7.5, all exact in float and none zero, so zeroed residuals cannot
    // pass for the values themselves.
    for (DegenerateCase& c : cases)
        for (std::size_t i = 0; i < c.points.x.size(); ++i) c.points.z.push_back(1.5f + static_cast<float>(i % 7));
    return cases;
}

class LocalTrendDegenerate : public ::testing::TestWithParam<DegenerateCase> {};

// Such a neighbourhood is kriged without the trend: no coefficients, no
// covariance, and the residuals are the values themselves.
TEST_P(LocalTrendDegenerate, IsKrigedWithoutTheTrend) {
    const DegenerateCase& c = GetParam();
    const Fitted fitted = fit(c.points);
    EXPECT_EQ(fitted.status, c.status);
    for (std::size_t k = 0; k < kTerms; ++k) {
        EXPECT_EQ(fitted.trend.coefficients[k], 0.0);
        for (std::size_t j = 0; j < kTerms; ++j) EXPECT_EQ(covariance(fitted.trend, j, k), 0.0);
    }
    // Exact equality is right here: the values are expected back unchanged, with no arithmetic on
    // them.
    EXPECT_EQ(fitted.residuals, c.points.z);
}

// The names become part of the test names, so each must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, LocalTrendDegenerate, ::testing::ValuesIn(degenerateCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A quadratic neighbourhood far from the origin is still well posed, though
// its terms are nearly dependent before scaling.
TEST(LocalTrend, SmallNeighbourhoodFarFromTheOriginIsStillFitted) {
    Points points = scattered(40, 9u, 0.0, 100.0);
    for (float& x : points.x) x += 3000.0f;
    for (float& y : points.y) y += 1000.0f;
    const Coefficients shifted{1.0, 0.0, 0.0, 0.0, 1e-3, 2e-3};
    // Must follow the shift, since the values come from the moved coordinates. They lie between
    // about 11000 and 12000, where neighbouring floats are about 0.001 apart, too coarse for the
    // residual tolerance used above; only the status is checked.
    giveValues(points, shifted);
    const Fitted fitted = fit(points);
    EXPECT_EQ(fitted.status, TrendStatus::fitted);
}

}  // namespace
