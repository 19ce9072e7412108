// The fitter on linear least squares, where the optimum, its sum of squares
// and the parameter covariance follow from the normal equations, solved here
// independently; and its symmetric inversion against a dense inverse.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/fit/marq.hpp"
#include "engine/fit/marq_linear.hpp"
#include "engine/testing/marq_test_support.hpp"

namespace {

using namespace kestro::engine::testing;
using kestro::fit::MarqMatrix;

// y = p0 + p1 x + p2 x^2 at x = 0..11, with unequal sigmas and a fixed wobble
// so that the fit is not exact.
Problem quadraticProblem() {
    // The sigmas grow from 0.5 to 1.6, so a fit that ignored the weights would miss the reference.
    // The sine term is a fixed function of j, so each run sees the same data.
    Problem problem;
    for (int j = 0; j < 12; ++j) {
        const double x = j;
        problem.x.push_back(x);
        problem.y.push_back(3.0 - 1.5 * x + 0.25 * x * x + 0.4 * std::sin(1.7 * j + 0.3));
        problem.sigma.push_back(0.5 + 0.1 * j);
    }
    problem.model = [](const Vector& p, double x) { return p[0] + p[1] * x + p[2] * x * x; };
    return problem;
}

// The covariance is kept unscaled, as it follows from the sigmas alone. The tests apply the factor
// from PHI and the degrees of freedom themselves where a result includes it.
struct NormalEquations {
    Matrix covariance;  // (J' W J)^-1
    Vector solution;
    double phi = 0;
};

// The model is linear, so J does not depend on the parameters and a single solve gives the exact
// minimum. The sum is then evaluated at that solution with the given sigmas.
NormalEquations solveNormalEquations(const Problem& problem) {
    Matrix normal(3, Vector(3, 0.0));
    Vector rightSide(3, 0.0);
    for (std::size_t j = 0; j < problem.x.size(); ++j) {
        const double x = problem.x[j];
        const Vector row{1.0, x, x * x};
        const double w = 1.0 / (problem.sigma[j] * problem.sigma[j]);
        for (std::size_t a = 0; a < 3; ++a) {
            rightSide[a] += w * row[a] * problem.y[j];
            for (std::size_t b = 0; b < 3; ++b) normal[a][b] += w * row[a] * row[b];
        }
    }
    NormalEquations result;
    result.covariance = inverse(normal);
    result.solution = multiply(result.covariance, rightSide);
    result.phi = problem.phi(result.solution);
    return result;
}

// Drops the first skip words and converts the rest, so "1 0 2.5 0.1" with skip 2 gives 2.5 and
// 0.1. A remaining word that is not a number makes std::stod throw, which fails the test.
std::vector<double> numbersAfter(const std::string& line, std::size_t skip) {
    std::istringstream stream(line);
    std::vector<double> numbers;
    std::string word;
    std::size_t index = 0;
    while (stream >> word) {
        if (index++ >= skip) numbers.push_back(std::stod(word));
    }
    return numbers;
}

TEST(MarqLinear, FindsTheNormalEquationsSolutionAndItsCovariance) {
    const Problem problem = quadraticProblem();
    const NormalEquations exact = solveNormalEquations(problem);

    Fit fit;
    fit.load(problem, {0.0, 0.0, 0.0});
    fit.block.NTRACE = -1;
    Lines printed;
    fit.run(problem, printed.sink());
    ASSERT_EQ(fit.status.termination, kestro::fit::MarqTermination::Finished);
    // Status 1 is ordinary convergence, and the message stays empty because it is filled only for
    // the fatal records.
    EXPECT_EQ(fit.status.MQSTAT, 1);
    EXPECT_TRUE(fit.status.message.empty());

    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(fit.block.X[k], exact.solution[k], 1e-7 * (1.0 + std::fabs(exact.solution[k]))) << k;
    }
    EXPECT_NEAR(fit.block.PHI, exact.phi, 1e-9 * exact.phi);
    // FIT holds the fitted values at the returned parameters.
    for (std::size_t j = 0; j < problem.x.size(); ++j) {
        EXPECT_DOUBLE_EQ(fit.arrays.FIT()[j], problem.model(fit.parameters(), problem.x[j]));
    }

    const double ndf = static_cast<double>(problem.x.size()) - 3.0;
    // The covariance is enlarged when the scatter exceeds what the sigmas allow, but never
    // reduced. With 12 - 3 = 9 degrees of freedom, a sum of 18 would give the factor 2, while 4.5
    // would give 1.
    const double inflate = std::max(exact.phi / ndf, 1.0);
    for (std::size_t k = 0; k < 3; ++k) {
        const double standardError = std::sqrt(exact.covariance[k][k]);
        // D holds the plain standard errors without the factor, while QSAV below includes it.
        EXPECT_NEAR(fit.block.D[k], standardError, 1e-5 * standardError) << k;
        for (std::size_t l = 0; l < 3; ++l) {
            const double expected = exact.covariance[k][l] * inflate;
            // The tolerance is scaled by the two diagonal entries rather than by the expected
            // value, since an off-diagonal covariance can be close to zero.
            EXPECT_NEAR(fit.block.QSAV[k][l], expected, 1e-5 * std::sqrt(exact.covariance[k][k] *
                                                                        exact.covariance[l][l]) * inflate)
                << k << "," << l;
        }
    }

    // The printed standard-error table: error and rescaled error sqrt(PHI/NDF) times it.
    const long tableHead = printed.find("APPROXIMATE STANDARD ERRORS....");
    ASSERT_GE(tableHead, 0);
    for (std::size_t k = 0; k < 3; ++k) {
        // The rows start four lines below the heading and take every second line, so the three
        // parameters are at offsets 4, 6 and 8.
        const std::string& row = printed.lines[static_cast<std::size_t>(tableHead) + 4 + 2 * k];
        const std::vector<double> numbers = numbersAfter(row, 2);
        ASSERT_EQ(numbers.size(), 3u) << row;
        const double standardError = std::sqrt(exact.covariance[k][k]);
        EXPECT_NEAR(numbers[1], standardError, 1e-4 * standardError) << row;
        // Unlike the factor in QSAV, the printed rescaling has no lower limit of 1: a sum smaller
        // than the degrees of freedom makes this error smaller than the plain one.
        EXPECT_NEAR(numbers[2], std::sqrt(exact.phi / ndf) * standardError, 1e-4 * standardError) << row;
    }
    // The printed correlations, four significant digits.
    const long correlationHead = printed.find("   J  MASK(J)");
    ASSERT_GE(correlationHead, 0);
    for (std::size_t j = 0; j < 3; ++j) {
        const std::string& row = printed.lines[static_cast<std::size_t>(correlationHead) + 2 + 2 * j];
        const std::vector<double> numbers = numbersAfter(row, 2);
        // Only the lower triangle is printed, so row j has j + 1 numbers, the last of them the
        // diagonal, whose expected value is 1.
        ASSERT_EQ(numbers.size(), j + 1) << row;
        for (std::size_t k = 0; k <= j; ++k) {
            const double expected = exact.covariance[j][k] /
                                    std::sqrt(exact.covariance[j][j] * exact.covariance[k][k]);
            EXPECT_NEAR(numbers[k], expected, 6e-4) << row;
        }
    }
}

TEST(MarqLinear, FixedParameterGivesTheReducedNormalEquations) {
    // With p2 held at 0.3 the fit is the straight line through y - 0.3 x^2.
    const Problem problem = quadraticProblem();
    Problem reduced = problem;
    // Moves the fixed quadratic term to the data side: at x = 2, for example, 1.2 is subtracted
    // from y. What remains is a straight line in the two free parameters.
    for (std::size_t j = 0; j < reduced.y.size(); ++j) reduced.y[j] -= 0.3 * problem.x[j] * problem.x[j];
    Matrix normal(2, Vector(2, 0.0));
    Vector rightSide(2, 0.0);
    for (std::size_t j = 0; j < reduced.x.size(); ++j) {
        const Vector row{1.0, reduced.x[j]};
        const double w = 1.0 / (reduced.sigma[j] * reduced.sigma[j]);
        for (std::size_t a = 0; a < 2; ++a) {
            rightSide[a] += w * row[a] * reduced.y[j];
            for (std::size_t b = 0; b < 2; ++b) normal[a][b] += w * row[a] * row[b];
        }
    }
    const Matrix covariance = inverse(normal);
    const Vector solution = multiply(covariance, rightSide);

    Fit fit;
    fit.load(problem, {0.0, 0.0, 0.3});
    fit.block.MASK[2] = 1;
    fit.run(problem);
    ASSERT_EQ(fit.status.termination, kestro::fit::MarqTermination::Finished);
    // The masked value must come back unchanged, so no tolerance is given.
    EXPECT_EQ(fit.block.X[2], 0.3);
    EXPECT_NEAR(fit.block.X[0], solution[0], 1e-7 * (1.0 + std::fabs(solution[0])));
    EXPECT_NEAR(fit.block.X[1], solution[1], 1e-7 * (1.0 + std::fabs(solution[1])));
    // Covariance rows and columns of the fixed parameter are 0.
    const double ndf = static_cast<double>(problem.x.size()) - 2.0;
    // Two free parameters leave 12 - 2 = 10 degrees of freedom; the fixed one is not counted. Here
    // PHI comes from the fit itself, as this test computes no reference sum.
    const double inflate = std::max(fit.block.PHI / ndf, 1.0);
    for (std::size_t k = 0; k < 3; ++k) {
        // Exact zeros, in the row as well as the column: a fixed parameter has no error and no
        // correlation with the free ones.
        EXPECT_EQ(fit.block.QSAV[2][k], 0.0);
        EXPECT_EQ(fit.block.QSAV[k][2], 0.0);
    }
    for (std::size_t k = 0; k < 2; ++k) {
        for (std::size_t l = 0; l < 2; ++l) {
            EXPECT_NEAR(fit.block.QSAV[k][l], covariance[k][l] * inflate,
                        1e-5 * std::sqrt(covariance[k][k] * covariance[l][l]) * inflate);
        }
    }
}

TEST(MarqLinearAlgebra, SymmetricInversionMatchesADenseInverse) {
    const Matrix matrix{{4.0, 1.0, -0.5, 0.2}, {1.0, 3.0, 0.7, -0.1}, {-0.5, 0.7, 2.5, 0.4}, {0.2, -0.1, 0.4, 1.5}};
    const Matrix expected = inverse(matrix);
    // Starts as all zeros, so the upper triangle is wrong as input. An inversion that read it
    // would miss the reference, yet afterwards all 16 entries are compared, so the routine must
    // also fill both halves.
    MarqMatrix work{};
    for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t j = 0; j <= i; ++j) work[i][j] = matrix[i][j];  // lower triangle only
    }
    // The return value is the rank, equal to the order when no pivot fails.
    EXPECT_EQ(kestro::fit::invertSymmetric(work, 4), 4);
    for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t j = 0; j < 4; ++j) EXPECT_NEAR(work[i][j], expected[i][j], 1e-13) << i << "," << j;
    }
}

TEST(MarqLinearAlgebra, ZeroPivotContributesZeroAndLowersTheRank) {
    // Row and column 2 are zero: the rest inverts as the 2 x 2 block it is.
    MarqMatrix work{};
    // Again only the lower triangle is set, and row and column 1 in zero-based indexing stay zero.
    // The pivot there is 0, so the rank is 2 of 3.
    work[0][0] = 2.0;
    work[2][0] = 0.5;
    work[2][2] = 1.0;
    EXPECT_EQ(kestro::fit::invertSymmetric(work, 3), 2);
    // The determinant is 2 * 1 - 0.5 * 0.5 = 1.75, so the entries are about 0.571, -0.286 and
    // 1.143. They belong at the indices 0 and 2 of the full matrix.
    const Matrix expected = inverse({{2.0, 0.5}, {0.5, 1.0}});
    EXPECT_NEAR(work[0][0], expected[0][0], 1e-15);
    EXPECT_NEAR(work[2][2], expected[1][1], 1e-15);
    EXPECT_NEAR(work[0][2], expected[0][1], 1e-15);
    for (std::size_t k = 0; k < 3; ++k) {
        // The entries of the failed pivot come back as zeros, not as huge or undefined numbers.
        // This is what gives fixed parameters their zero covariance rows.
        EXPECT_EQ(work[1][k], 0.0);
        EXPECT_EQ(work[k][1], 0.0);
    }
}

// The defaults of the options, as a fresh block has them and as MQDFLT
// restores them after a fit that changed every one.
TEST(MarqDefaults, FreshBlockAndMqdfltAgree) {
    // Each option gets a value different from its default, so one that MQDFLT forgot to restore
    // would be noticed below.
    kestro::fit::MARQ_BLOCK changed;
    changed.XMIN.fill(3.0);
    changed.XMAX.fill(4.0);
    changed.DELMIN.fill(0.5);
    changed.MASK.fill(1);
    changed.D.fill(2.0);
    changed.NTRACE = 5;
    changed.METHD = -1;
    changed.KALCP = 1;
    changed.KORDIF = 2;
    changed.NFLAT = 0;
    changed.NFMAX = 7;
    changed.MAXIT = 8;
    changed.MAXSUB = 9;
    changed.RELDIF = 0.1;
    changed.RELMIN = 0.2;
    changed.LAMBDA0 = 0.3;
    changed.FACMAX = 0.4;
    changed.LEQU = 1;
    changed.KERRAN = 0;
    changed.NV = 3;
    changed.X[0] = 42.0;
    changed.MQPRNT = 2;
    kestro::fit::MQDFLT(changed);
    // The restored block and a newly created one go through the same checks, which ties the member
    // initializers to the values MQDFLT assigns.
    for (const kestro::fit::MARQ_BLOCK& block : {changed, kestro::fit::MARQ_BLOCK{}}) {
        for (std::size_t k = 0; k < kestro::fit::kMarqParameterCapacity; ++k) {
            EXPECT_EQ(block.XMIN[k], -1e30);
            EXPECT_EQ(block.XMAX[k], 1e30);
            EXPECT_EQ(block.DELMIN[k], 0.0);
            EXPECT_EQ(block.MASK[k], 0);
            EXPECT_EQ(block.D[k], 0.0);
        }
        EXPECT_EQ(block.NTRACE, -1);
        EXPECT_EQ(block.METHD, 1);
        EXPECT_EQ(block.KALCP, 0);
        EXPECT_EQ(block.KORDIF, 1);
        EXPECT_EQ(block.NFLAT, 1);
        EXPECT_EQ(block.NFMAX, 1000000);
        EXPECT_EQ(block.MAXIT, 100);
        EXPECT_EQ(block.MAXSUB, 30);
        EXPECT_EQ(block.RELDIF, 1e-8);
        EXPECT_EQ(block.RELMIN, 1e-6);
        EXPECT_EQ(block.LAMBDA0, 1.0);
        EXPECT_EQ(block.FACMAX, 10.0);
        EXPECT_EQ(block.LEQU, 0);
        EXPECT_EQ(block.KERRAN, 105);
    }
    // What MQDFLT does not set keeps its contents.
    EXPECT_EQ(changed.NV, 3);
    EXPECT_EQ(changed.X[0], 42.0);
    EXPECT_EQ(changed.MQPRNT, 2);
}

}  // namespace
