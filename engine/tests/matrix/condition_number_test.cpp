// The scaled 1-norm behind the kriging system's condition number, and the
// largest magnitude it is scaled by: against matrices whose norms and
// inverses are worked by hand, and against the norms of the scaled matrix
// and its inverse formed densely by the tests' own solve.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/matrix/condition_number.hpp"
#include "engine/testing/kriging_test_support.hpp"

namespace kestro::engine {
namespace {

using Rows = std::vector<std::vector<double>>;

// The upper triangle of `rows` by columns with leading dimension `lda`;
// everything else a NaN, so that a read outside the upper triangle shows.
std::vector<double> upperStorage(const Rows& rows, std::int32_t lda) {
    const auto n = static_cast<std::int32_t>(rows.size());
    std::vector<double> storage(static_cast<std::size_t>(lda * n), std::numeric_limits<double>::quiet_NaN());
    for (std::int32_t column = 0; column < n; ++column)
        for (std::int32_t row = 0; row <= column; ++row)
            storage[static_cast<std::size_t>(row + column * lda)] = rows[row][column];
    return storage;
}

double norm(const Rows& rows, std::int32_t leading, double blockFactor) {
    const auto n = static_cast<std::int32_t>(rows.size());
    const std::int32_t lda = n + 2;
    std::vector<double> sums(static_cast<std::size_t>(n));
    return scaledOneNorm(upperStorage(rows, lda), lda, n, leading, blockFactor, sums);
}

BlockScaledNorm normByLargest(const Rows& rows, std::int32_t leading) {
    const auto n = static_cast<std::int32_t>(rows.size());
    const std::int32_t lda = n + 2;
    std::vector<double> sums(static_cast<std::size_t>(n));
    return normScaledByLargestEntry(upperStorage(rows, lda), lda, n, leading, sums);
}

// Ordinary kriging with two neighbours at variogram value g and no nugget,
// and its inverse by cofactors: 1/(2g) [-1 1 g; 1 -1 g; g g -g^2].
Rows twoNeighbours(double g) { return {{0, g, 1}, {g, 0, 1}, {1, 1, 0}}; }
Rows twoNeighboursInverse(double g) {
    const double d = 2 * g;
    return {{-1 / d, 1 / d, g / d}, {1 / d, -1 / d, g / d}, {g / d, g / d, -g * g / d}};
}

TEST(ScaledOneNorm, HandWorkedConditionNumbers) {
    struct Case {
        std::string name;
        Rows matrix, inverse;
        std::int32_t leading;
        double blockScale;  // the largest magnitude of the leading block
        double matrixNorm, inverseNorm;
    };
    const double sigma = 0.3;
    const Case cases[] = {
        // Divided by g, the matrix is [0 1 1; 1 0 1; 1 1 0]: norm 2; its
        // inverse 1/2 [-1 1 1; 1 -1 1; 1 1 -1]: norm 3/2, whatever g is.
        {"TwoNeighboursTinyVariogram", twoNeighbours(1e-3), twoNeighboursInverse(1e-3), 2, 1e-3, 2, 1.5},
        {"TwoNeighboursUnitVariogram", twoNeighbours(1), twoNeighboursInverse(1), 2, 1, 2, 1.5},
        {"TwoNeighboursSillOf1e5", twoNeighbours(1.4e5), twoNeighboursInverse(1.4e5), 2, 1.4e5, 2, 1.5},
        // One neighbour with measurement error: [-s 1; 1 0], inverse [0 1; 1 s];
        // scaled [-1 1; 1 0] and [0 1; 1 1].
        {"OneNeighbourWithMeasurementError", {{-sigma, 1}, {1, 0}}, {{0, 1}, {1, sigma}}, 1, sigma, 2, 2},
        // Without a border the scale cancels: diag(1, 1E-8) has condition 1E8.
        {"DiagonalWithoutBorder", {{1, 0}, {0, 1e-8}}, {{1, 0}, {0, 1e8}}, 2, 1, 1, 1e8},
        {"DiagonalScaled", {{4, 0}, {0, 4e-8}}, {{0.25, 0}, {0, 2.5e7}}, 2, 4, 1, 1e8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BlockScaledNorm scaled = normByLargest(c.matrix, c.leading);
        EXPECT_EQ(scaled.blockScale, c.blockScale);
        EXPECT_NEAR(scaled.norm, c.matrixNorm, 1e-12 * c.matrixNorm);
        EXPECT_NEAR(norm(c.matrix, c.leading, 1 / c.blockScale), c.matrixNorm, 1e-12 * c.matrixNorm);
        const double inverseNorm = norm(c.inverse, c.leading, c.blockScale);
        EXPECT_NEAR(inverseNorm, c.inverseNorm, 1e-12 * c.inverseNorm);
    }
    // Unscaled, the same two-neighbour system looks ill-conditioned at a
    // large sill: (g + 1) (1 + g/2), about 5E9 at g = 1E5.
    const double g = 1e5;
    EXPECT_NEAR(norm(twoNeighbours(g), 2, 1) * norm(twoNeighboursInverse(g), 2, 1), (g + 1) * (1 + g / 2), 1e-3);
}

using testing::denseInverse;
using testing::denseOneNorm;

// D M D with D = diag(d).
Rows scaled(const Rows& m, const std::vector<double>& d) {
    Rows result = m;
    for (std::size_t i = 0; i < m.size(); ++i)
        for (std::size_t k = 0; k < m.size(); ++k) result[i][k] = d[i] * m[i][k] * d[k];
    return result;
}

// Random variogram-like blocks of several sizes, with and without a border:
// the norm of D M D formed here, and that of its inverse (inverted here), are
// what the routine gives from M and from M's inverse.
TEST(ScaledOneNorm, MatchesTheScaledMatrixAndItsInverseFormedDensely) {
    std::mt19937 generator(20261217u);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    struct Case {
        std::int32_t block;
        bool bordered;
        double sill;
    };
    for (const Case c : {Case{5, true, 1.0}, Case{12, true, 3.7e4}, Case{9, false, 0.02}, Case{1, true, 5.0}}) {
        SCOPED_TRACE(std::to_string(c.block) + (c.bordered ? " bordered" : "") + " sill " + std::to_string(c.sill));
        const std::size_t n = static_cast<std::size_t>(c.block) + (c.bordered ? 1 : 0);
        Rows m(n, std::vector<double>(n, 0.0));
        double largest = 0;
        for (std::int32_t i = 0; i < c.block; ++i) {
            for (std::int32_t k = 0; k <= i; ++k) {
                m[i][k] = m[k][i] = c.sill * (i == k ? 0.05 : uniform(generator));
                largest = std::max(largest, m[i][k]);
            }
        }
        if (c.bordered) {
            for (std::size_t i = 0; i + 1 < n; ++i) m[i][n - 1] = m[n - 1][i] = 1;
        }
        std::vector<double> d(n, 1 / std::sqrt(largest));
        if (c.bordered) d[n - 1] = std::sqrt(largest);
        std::vector<double> dInverse(n);
        for (std::size_t i = 0; i < n; ++i) dInverse[i] = 1 / d[i];

        const double expectedMatrix = denseOneNorm(scaled(m, d));
        const double expectedInverse = denseOneNorm(denseInverse(scaled(m, d)));
        EXPECT_NEAR(norm(m, c.block, 1 / largest), expectedMatrix, 1e-12 * expectedMatrix);
        // The inverse of D M D is D^-1 M^-1 D^-1.
        const Rows inverse = denseInverse(m);
        EXPECT_NEAR(norm(inverse, c.block, largest), expectedInverse, 1e-9 * expectedInverse);
        EXPECT_NEAR(denseOneNorm(scaled(inverse, dInverse)), expectedInverse, 1e-9 * expectedInverse);
    }
}

// The scale of a kriging matrix's block: its largest magnitude, from the
// upper triangle alone, whatever the sign and wherever it lies (the routine
// takes four rows at a time, so orders around four are checked); a block of
// zeros is not scaled.
TEST(NormScaledByLargestEntry, ScaleIsTheBlocksLargestMagnitude) {
    for (std::int32_t n = 1; n <= 9; ++n) {
        for (std::int32_t row = 0; row < n; ++row) {
            for (std::int32_t column = row; column < n; ++column) {
                SCOPED_TRACE(std::to_string(n) + " " + std::to_string(row) + " " + std::to_string(column));
                Rows rows(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(n), 0.5));
                rows[row][column] = rows[column][row] = -3.0;
                const BlockScaledNorm scaled = normByLargest(rows, n);
                EXPECT_EQ(scaled.blockScale, 3.0);
                // The columns holding a -3 hold n - 1 halves beside it: the largest sum, divided by 3.
                EXPECT_NEAR(scaled.norm, (3.0 + 0.5 * (n - 1)) / 3.0, 1e-15);
                rows[row][column] = rows[column][row] = std::numeric_limits<double>::quiet_NaN();
                EXPECT_TRUE(std::isnan(normByLargest(rows, n).norm));
            }
        }
    }
    // The block of a bordered matrix only: g, not the border's ones.
    EXPECT_EQ(normByLargest(twoNeighbours(1e-3), 2).blockScale, 1e-3);
    const BlockScaledNorm zeros = normByLargest({{0, 1}, {1, 0}}, 1);
    EXPECT_EQ(zeros.blockScale, 1.0);
    EXPECT_EQ(zeros.norm, 1.0);
}

TEST(ScaledOneNorm, NanEntriesAndBadArguments) {
    Rows withNan = twoNeighbours(1);
    withNan[0][1] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(norm(withNan, 2, 1)));

    std::vector<double> storage(9, 1.0), sums(3);
    EXPECT_EQ(normScaledByLargestEntry(storage, 2, 3, 2, sums).norm, -1.0);
    EXPECT_EQ(scaledOneNorm(storage, 3, 0, 0, 1, sums), 0.0);
    EXPECT_EQ(scaledOneNorm(storage, 2, 3, 2, 1, sums), -1.0);  // leading dimension below the order
    EXPECT_EQ(scaledOneNorm(storage, 3, 3, 4, 1, sums), -1.0);  // block beyond the order
    EXPECT_EQ(scaledOneNorm(storage, 4, 3, 2, 1, sums), -1.0);  // storage too short
    EXPECT_EQ(scaledOneNorm(storage, 3, 3, 2, 1, std::span<double>(sums).first(2)), -1.0);
}

}  // namespace
}  // namespace kestro::engine
