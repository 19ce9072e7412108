// The symmetric indefinite factorisation and inverse, checked by multiplying
// the inverse back into the original matrix.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

#include "engine/core/matrix/symmetric_inverse.hpp"

namespace kestro::engine {
namespace {

// A dense symmetric matrix kept whole, for building test inputs and residuals.
struct Dense {
    std::int32_t order = 0;
    std::vector<double> values;  // by columns
    double& operator()(std::int32_t row, std::int32_t column) {
        return values[static_cast<std::size_t>(row + column * order)];
    }
    double operator()(std::int32_t row, std::int32_t column) const {
        return values[static_cast<std::size_t>(row + column * order)];
    }
};

Dense randomSymmetric(std::int32_t order, std::uint32_t seed) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    Dense matrix{order, std::vector<double>(static_cast<std::size_t>(order) * order)};
    for (std::int32_t column = 0; column < order; ++column)
        for (std::int32_t row = 0; row <= column; ++row)
            matrix(row, column) = matrix(column, row) = uniform(generator);
    return matrix;
}

// Linear variogram between points, a nugget on the diagonal, the unbiasedness
// border of ones and the zero corner.
Dense ordinaryKrigingMatrix(const std::vector<double>& x, const std::vector<double>& y,
                            double nugget) {
    const auto count = static_cast<std::int32_t>(x.size());
    Dense matrix{count + 1, std::vector<double>(static_cast<std::size_t>(count + 1) * (count + 1))};
    for (std::int32_t i = 0; i < count; ++i) {
        for (std::int32_t k = 0; k < count; ++k)
            matrix(i, k) = i == k ? -nugget : std::hypot(x[i] - x[k], y[i] - y[k]);
        matrix(i, count) = matrix(count, i) = 1.0;
    }
    return matrix;
}

Dense randomOrdinaryKriging(std::int32_t neighbours, std::uint32_t seed) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> uniform(0.0, 100.0);
    std::vector<double> x(static_cast<std::size_t>(neighbours)), y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = uniform(generator);
        y[i] = uniform(generator);
    }
    return ordinaryKrigingMatrix(x, y, 0.0);
}

// The routines' storage: the upper triangle in an array of leading dimension
// `lda`; everything else holds a NaN, so a read outside the upper triangle shows.
std::vector<double> upperStorage(const Dense& matrix, std::int32_t lda) {
    std::vector<double> storage(static_cast<std::size_t>(lda) * matrix.order,
                                std::numeric_limits<double>::quiet_NaN());
    for (std::int32_t column = 0; column < matrix.order; ++column)
        for (std::int32_t row = 0; row <= column; ++row)
            storage[static_cast<std::size_t>(row + column * lda)] = matrix(row, column);
    return storage;
}

struct Inversion {
    std::int32_t INFO = 0;
    std::vector<std::int32_t> KPVT;
    std::vector<double> storage;
};

Inversion invert(const Dense& matrix, std::int32_t lda) {
    Inversion result{0, std::vector<std::int32_t>(static_cast<std::size_t>(matrix.order)),
                     upperStorage(matrix, lda)};
    result.INFO = DSIFA(result.storage, lda, matrix.order, result.KPVT);
    if (result.INFO == 0) {
        std::vector<double> work(static_cast<std::size_t>(matrix.order));
        EXPECT_EQ(DSIDI(result.storage, lda, matrix.order, result.KPVT, work), 0);
    }
    return result;
}

// Largest entry of |M B - I|, B the symmetric matrix whose upper triangle is stored.
double identityResidual(const Dense& matrix, const std::vector<double>& storage, std::int32_t lda) {
    const std::int32_t n = matrix.order;
    auto inverse = [&](std::int32_t row, std::int32_t column) {
        return row <= column ? storage[static_cast<std::size_t>(row + column * lda)]
                             : storage[static_cast<std::size_t>(column + row * lda)];
    };
    double largest = 0.0;
    for (std::int32_t column = 0; column < n; ++column) {
        for (std::int32_t row = 0; row < n; ++row) {
            double sum = 0.0;
            for (std::int32_t k = 0; k < n; ++k) sum += matrix(row, k) * inverse(k, column);
            largest = std::max(largest, std::abs(sum - (row == column ? 1.0 : 0.0)));
        }
    }
    return largest;
}

// The inverse comes back in both triangles: the lower one mirrors the upper
// one exactly, and the rows beyond the order stay as they were.
bool lowerTriangleMirrorsUpper(const std::vector<double>& storage, std::int32_t order, std::int32_t lda) {
    const auto at = [&](std::int32_t row, std::int32_t column) {
        return storage[static_cast<std::size_t>(row + column * lda)];
    };
    for (std::int32_t column = 0; column < order; ++column) {
        for (std::int32_t row = column + 1; row < order; ++row)
            if (at(row, column) != at(column, row)) return false;
        for (std::int32_t row = order; row < lda; ++row)
            if (!std::isnan(at(row, column))) return false;
    }
    return true;
}

// Well-conditioned random matrices of these sizes come back to the identity
// to about 1E-14 per unit of growth; this leaves room for the worst seeds.
constexpr double kIdentityTolerance = 1E-8;

struct InverseCase {
    const char* name;
    bool krigingMatrix;  // ordinary-kriging matrix (order = neighbours + 1) or a random one
    std::int32_t order;
    std::int32_t lda;
    std::uint32_t seed;
};

void PrintTo(const InverseCase& c, std::ostream* out) { *out << c.name; }

class InverseOfRandomMatrix : public ::testing::TestWithParam<InverseCase> {};

TEST_P(InverseOfRandomMatrix, MultipliesBackToTheIdentity) {
    const InverseCase& c = GetParam();
    const Dense matrix =
        c.krigingMatrix ? randomOrdinaryKriging(c.order - 1, c.seed) : randomSymmetric(c.order, c.seed);
    const Inversion result = invert(matrix, c.lda);
    ASSERT_EQ(result.INFO, 0);
    EXPECT_LT(identityResidual(matrix, result.storage, c.lda), kIdentityTolerance);
    EXPECT_TRUE(lowerTriangleMirrorsUpper(result.storage, c.order, c.lda));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, InverseOfRandomMatrix,
    ::testing::Values(InverseCase{"random1", false, 1, 1, 11}, InverseCase{"random2", false, 2, 2, 12},
                      InverseCase{"random3", false, 3, 3, 13}, InverseCase{"random7", false, 7, 7, 14},
                      InverseCase{"random60", false, 60, 60, 15},
                      InverseCase{"random60Lda501", false, 60, 501, 16},
                      InverseCase{"random257", false, 257, 257, 17},
                      InverseCase{"random501", false, 501, 501, 18},
                      InverseCase{"random502", false, 502, 502, 19},
                      InverseCase{"kriging2", true, 2, 501, 21}, InverseCase{"kriging3", true, 3, 501, 22},
                      InverseCase{"kriging41", true, 41, 501, 23},
                      InverseCase{"kriging501", true, 501, 501, 24},
                      InverseCase{"kriging502", true, 502, 502, 25}),
    [](const auto& info) { return std::string(info.param.name); });

// Both kinds of pivot block and both interchanges must have been met for the
// residual checks above to have covered the routines' branches.
TEST(Factorisation, MeetsEveryKindOfPivot) {
    bool singleWithInterchange = false, pairWithoutInterchange = false, pairWithInterchange = false;
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        for (const Dense& matrix : {randomSymmetric(40, seed), randomOrdinaryKriging(40, seed)}) {
            const Inversion result = invert(matrix, matrix.order);
            ASSERT_EQ(result.INFO, 0);
            for (std::int32_t k = 1; k <= matrix.order; ++k) {
                const std::int32_t pivot = result.KPVT[static_cast<std::size_t>(k - 1)];
                singleWithInterchange |= pivot > 0 && pivot != k;
                pairWithoutInterchange |= pivot < 0 && (-pivot == k || -pivot == k - 1);
                pairWithInterchange |= pivot < 0 && -pivot < k - 1;
            }
        }
    }
    EXPECT_TRUE(singleWithInterchange);
    EXPECT_TRUE(pairWithoutInterchange);
    EXPECT_TRUE(pairWithInterchange);
}

// One neighbour and the border: a 2 x 2 pivot block with a zero diagonal entry,
// inverted exactly: the inverse of [-s 1; 1 0] is [0 1; 1 s].
TEST(Factorisation, OneNeighbourKrigingMatrixHasAnExactInverse) {
    for (const double nugget : {0.0, 0.5}) {
        const Dense matrix{2, {-nugget, 1.0, 1.0, 0.0}};
        const Inversion result = invert(matrix, 2);
        ASSERT_EQ(result.INFO, 0);
        EXPECT_EQ(result.KPVT, (std::vector<std::int32_t>{-1, -1}));
        EXPECT_EQ(result.storage[0], 0.0);
        EXPECT_EQ(result.storage[2], 1.0);
        EXPECT_EQ(result.storage[3], nugget);
    }
}

TEST(Factorisation, SingularKrigingMatricesReportAZeroPivot) {
    // Two data at one place give two equal rows.
    const Dense twin = ordinaryKrigingMatrix({3.0, 3.0, 10.0, 0.0}, {4.0, 4.0, 1.0, 7.0}, 0.0);
    // A variogram that is 0 everywhere leaves only the border.
    const Dense flat = ordinaryKrigingMatrix({0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, 0.0);
    const Dense zero{3, std::vector<double>(9, 0.0)};
    for (const Dense& matrix : {twin, flat, zero}) {
        std::vector<std::int32_t> pivots(static_cast<std::size_t>(matrix.order));
        std::vector<double> storage = upperStorage(matrix, matrix.order);
        const std::int32_t info = DSIFA(storage, matrix.order, matrix.order, pivots);
        EXPECT_GE(info, 1);
        EXPECT_LE(info, matrix.order);
    }
}

TEST(Factorisation, RejectsStorageThatCannotHoldTheMatrix) {
    std::vector<double> storage(8, 1.0);
    std::vector<std::int32_t> pivots(3);
    std::vector<double> work(3);
    EXPECT_EQ(DSIFA(storage, 3, 3, pivots), kInvalidMatrixArguments);  // needs 9 values
    EXPECT_EQ(DSIFA(storage, 2, 3, pivots), kInvalidMatrixArguments);  // LDA below N
    EXPECT_EQ(DSIFA(storage, 2, 2, std::span<std::int32_t>(pivots).first(1)), kInvalidMatrixArguments);
    EXPECT_EQ(DSIDI(storage, 3, 3, pivots, work), kInvalidMatrixArguments);
    EXPECT_EQ(DSIDI(storage, 2, 2, pivots, std::span<double>(work).first(1)), kInvalidMatrixArguments);
    EXPECT_EQ(DSIFA(storage, 1, 0, pivots), 0);
}

}  // namespace
}  // namespace kestro::engine
