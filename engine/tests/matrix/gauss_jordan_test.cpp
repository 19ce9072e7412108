#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <ostream>
#include <random>
#include <vector>

#include "engine/core/matrix/gauss_jordan.hpp"

namespace {

using kestro::engine::GAUSS_JORDAN;
using kestro::engine::kGaussJordanLeading;

constexpr std::size_t kLeading = static_cast<std::size_t>(kGaussJordanLeading);
using Storage = std::array<double, kLeading * kLeading>;
using Rows = std::vector<std::vector<double>>;

// The matrix written row by row into column storage with the fixed leading dimension.
Storage fromRows(const Rows& rows) {
    Storage a{};
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) a[r + c * kLeading] = rows[r][c];
    return a;
}

double at(const Storage& a, std::size_t row, std::size_t column) { return a[row + column * kLeading]; }

struct HandCase {
    const char* name;
    Rows matrix;
    std::vector<double> rightHandSide;
    std::int32_t pivots;
    Rows expectedMatrix;  // the inverse, or what a singular elimination leaves
    std::vector<double> expectedSolution;
};

// Worked by hand with exact fractions; every value is a binary fraction or
// a third, compared to a few ulps.
const HandCase kHandCases[] = {
    // A zero diagonal: the largest entry is off it, so the rows are interchanged.
    {"ZeroDiagonal", {{0, 2}, {3, 0}}, {4, 9}, 2, {{0, 1.0 / 3}, {0.5, 0}}, {3, 2}},
    // Three interchanges whose undoing on the columns must come in reverse order.
    {"ScaledPermutation",
     {{0, 0, 5}, {7, 0, 0}, {0, 2, 0}},
     {10, 14, 6},
     3,
     {{0, 1.0 / 7, 0}, {0, 0, 0.5}, {0.2, 0, 0}},
     {2, 3, 2}},
    // Rank 1 with four equal magnitudes: the first in row order, (1,1),
    // is the pivot; the last, (1,2), would leave a different remainder.
    {"TieFirstOfRow", {{2, 2}, {1, 1}}, {1, 2}, 1, {{0.5, 1}, {-0.5, 0}}, {0.5, 1.5}},
    // Rank 2 with -2 at (2,3) and 2 at (3,1): rows are scanned before
    // columns, so (2,3) is the first pivot; (3,1) would give another remainder.
    {"TieRowsBeforeColumns",
     {{1, 0, 1}, {1, 1, -2}, {2, 1, -1}},
     {1, 2, 3},
     2,
     {{2.0 / 3, 1.0 / 3, 1.0 / 3}, {-1, -1, 0}, {1.0 / 3, -1.0 / 3, -1.0 / 3}},
     {4.0 / 3, 0, -1.0 / 3}},
};

void PrintTo(const HandCase& c, std::ostream* out) { *out << c.name; }

class GaussJordanHand : public ::testing::TestWithParam<HandCase> {};

TEST_P(GaussJordanHand, InverseSolutionAndPivotsAsWorkedByHand) {
    const HandCase& c = GetParam();
    const auto n = static_cast<std::int32_t>(c.rightHandSide.size());
    Storage a = fromRows(c.matrix);
    std::vector<double> b = c.rightHandSide;
    const auto result = GAUSS_JORDAN(a, n, b);
    EXPECT_EQ(result.pivots, c.pivots);
    EXPECT_EQ(result.complete(n), c.pivots == n);
    for (std::size_t r = 0; r < b.size(); ++r) {
        EXPECT_NEAR(b[r], c.expectedSolution[r], 1e-15) << "B(" << r + 1 << ")";
        for (std::size_t k = 0; k < b.size(); ++k)
            EXPECT_NEAR(at(a, r, k), c.expectedMatrix[r][k], 1e-15) << "A(" << r + 1 << "," << k + 1 << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GaussJordanHand, ::testing::ValuesIn(kHandCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Random diagonally dominant systems (well conditioned): the returned
// inverse times the original matrix is the identity and the solution
// satisfies the system; storage outside the N x N corner is left alone.
TEST(GaussJordan, RandomWellConditionedSystemsInvertToTheIdentity) {
    std::mt19937 engine(20240607u);
    std::uniform_real_distribution<double> entry(-1.0, 1.0);
    constexpr double kUntouched = -12345.0;
    for (const std::int32_t n : {6, 6, 6, 6, 6, 6, 6, 6, 1, 10}) {
        const auto size = static_cast<std::size_t>(n);
        Rows rows(size, std::vector<double>(size));
        for (std::size_t r = 0; r < size; ++r) {
            for (std::size_t c = 0; c < size; ++c) rows[r][c] = entry(engine) * 100.0;
            rows[r][r] += (rows[r][r] < 0 ? -1.0 : 1.0) * 100.0 * static_cast<double>(n);
        }
        std::vector<double> b(size);
        for (double& value : b) value = entry(engine) * 50.0;

        Storage a;
        a.fill(kUntouched);
        for (std::size_t r = 0; r < size; ++r)
            for (std::size_t c = 0; c < size; ++c) a[r + c * kLeading] = rows[r][c];
        std::vector<double> x = b;
        ASSERT_TRUE(GAUSS_JORDAN(a, n, x).complete(n));

        for (std::size_t r = 0; r < size; ++r) {
            double residual = -b[r];
            for (std::size_t c = 0; c < size; ++c) residual += rows[r][c] * x[c];
            EXPECT_NEAR(residual, 0.0, 1e-10) << "n " << n << " row " << r;
            for (std::size_t c = 0; c < size; ++c) {
                double product = 0.0;
                for (std::size_t k = 0; k < size; ++k) product += at(a, r, k) * rows[k][c];
                EXPECT_NEAR(product, r == c ? 1.0 : 0.0, 1e-13) << "n " << n << " (" << r << "," << c << ")";
            }
        }
        for (std::size_t r = 0; r < kLeading; ++r)
            for (std::size_t c = 0; c < kLeading; ++c) {
                if (r >= size || c >= size) {
                    ASSERT_EQ(at(a, r, c), kUntouched) << r << "," << c;
                }
            }
    }
}

TEST(GaussJordan, AllZeroMatrixAndBadOrdersAreLeftAsTheyWere) {
    Storage zero{};
    std::vector<double> b{1, 2, 3};
    EXPECT_EQ(GAUSS_JORDAN(zero, 3, b).pivots, 0);
    EXPECT_EQ(b, (std::vector<double>{1, 2, 3}));

    for (const std::int32_t n : {0, -1, kGaussJordanLeading + 1}) {
        Storage a = fromRows({{2, 0}, {0, 2}});
        std::vector<double> rhs(12, 1.0);
        EXPECT_EQ(GAUSS_JORDAN(a, n, rhs).pivots, 0) << n;
        EXPECT_EQ(at(a, 0, 0), 2.0);
        EXPECT_EQ(rhs[0], 1.0);
    }
    Storage a = fromRows({{2, 0}, {0, 2}});
    std::vector<double> shortRhs{1};
    EXPECT_EQ(GAUSS_JORDAN(a, 2, shortRhs).pivots, 0);
    std::vector<double> shortMatrix(5, 1.0), rhs{1, 1};
    EXPECT_EQ(GAUSS_JORDAN(shortMatrix, 2, rhs).pivots, 0);
}

}  // namespace
