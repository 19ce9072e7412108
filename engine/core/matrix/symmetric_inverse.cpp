#include "engine/core/matrix/symmetric_inverse.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/matrix/blas_level1.hpp"
#include "engine/core/matrix/symmetric_product.hpp"
#include "engine/core/matrix/vector4.hpp"

namespace kestro::engine {
namespace {

// The pivot threshold that bounds element growth: (1 + sqrt(17))/8.
const double kPivotAlpha = (1.0 + std::sqrt(17.0)) / 8.0;

// 1-based access to a column-major matrix.
class ColumnMajor {
public:
    ColumnMajor(double* data, std::int32_t leadingDimension)
        : m_data(data), m_leadingDimension(leadingDimension) {}
    double& operator()(std::int32_t row, std::int32_t column) const { return *at(row, column); }
    std::int32_t leadingDimension() const { return m_leadingDimension; }
    double* at(std::int32_t row, std::int32_t column) const {
        return m_data + (static_cast<std::ptrdiff_t>(row) - 1) +
               (static_cast<std::ptrdiff_t>(column) - 1) * m_leadingDimension;
    }

private:
    double* m_data;
    std::int32_t m_leadingDimension;
};

bool validMatrix(std::size_t size, std::int32_t LDA, std::int32_t N) {
    if (N < 0 || LDA < std::max<std::int32_t>(1, N)) return false;
    if (N == 0) return true;
    const auto needed = static_cast<std::size_t>(LDA) * static_cast<std::size_t>(N - 1) +
                        static_cast<std::size_t>(N);
    return size >= needed;
}

void swapValues(double& first, double& second) {
    const double held = first;
    first = second;
    second = held;
}

// Rows and columns k and imax (imax < k) of the active upper triangle change places.
void interchangeForSingle(const ColumnMajor& a, std::int32_t k, std::int32_t imax) {
    blas::dswap(imax, a.at(1, imax), a.at(1, k));
    for (std::int32_t j = k; j >= imax; --j) swapValues(a(j, k), a(imax, j));
}

// Rows and columns k-1 and imax (imax < k-1) change places ahead of a 2 x 2 block.
void interchangeForPair(const ColumnMajor& a, std::int32_t k, std::int32_t imax) {
    const std::int32_t km1 = k - 1;
    blas::dswap(imax, a.at(1, imax), a.at(1, km1));
    for (std::int32_t j = km1; j >= imax; --j) swapValues(a(j, km1), a(imax, j));
    swapValues(a(km1, k), a(imax, k));
}

KESTRO_HOT_PATH
void eliminateSingle(const ColumnMajor& a, std::int32_t k) {
    for (std::int32_t j = k - 1; j >= 1; --j) {
        const double multiplier = -a(j, k) / a(k, k);
        blas::daxpy(j, multiplier, a.at(1, k), a.at(1, j));
        a(j, k) = multiplier;
    }
}

KESTRO_HOT_PATH
void eliminatePair(const ColumnMajor& a, std::int32_t k) {
    const std::int32_t km1 = k - 1;
    if (k - 2 == 0) return;
    const double ak = a(k, k) / a(km1, k);
    const double akm1 = a(km1, km1) / a(km1, k);
    const double denominator = 1.0 - ak * akm1;
    for (std::int32_t j = k - 2; j >= 1; --j) {
        const double bk = a(j, k) / a(km1, k);
        const double bkm1 = a(j, km1) / a(km1, k);
        const double multiplierK = (akm1 * bk - bkm1) / denominator;
        const double multiplierKm1 = (ak * bkm1 - bk) / denominator;
        blas::daxpy(j, multiplierK, a.at(1, k), a.at(1, j));
        blas::daxpy(j, multiplierKm1, a.at(1, km1), a.at(1, j));
        a(j, k) = multiplierK;
        a(j, km1) = multiplierKm1;
    }
}

// Writes the mirror of the upper-triangle entries (row, column), row < column, of
// `column` above `rows` into the lower triangle.
void mirrorColumn(const ColumnMajor& a, std::int32_t column, std::int32_t rows) {
    for (std::int32_t row = 1; row <= rows; ++row) a(column, row) = a(row, column);
}

// The leading km1 rows of `column` become the inverted leading block times
// the multipliers stored there; WORK keeps the multipliers. Each entry is
// summed in the order of the reference form (a dot product over the block's
// upper column, then one axpy per later column, skipped for a zero
// multiplier), read from the block's mirrored lower triangle so that the
// whole product runs down contiguous columns.
void multiplyByLeadingInverse(const ColumnMajor& a, std::int32_t km1, std::int32_t column,
                              double* work) {
    blas::dcopy(km1, a.at(1, column), work);
    symmetricBlockProduct(a.at(1, 1), a.leadingDimension(), km1, work, a.at(1, column),
                          ZeroTerms::skippedAboveTheDiagonal);
}

// After a step of the inverse: the new columns and those the interchange
// moved are mirrored into the lower triangle, which the next products read.
void mirrorStep(const ColumnMajor& a, std::int32_t k, std::int32_t step, std::int32_t ks) {
    const std::int32_t last = k + step - 1;
    for (std::int32_t column = k; column <= last; ++column) mirrorColumn(a, column, column - 1);
    if (ks == k) return;
    mirrorColumn(a, ks, ks - 1);
    for (std::int32_t column = ks + 1; column <= last; ++column) a(column, ks) = a(ks, column);
}

}  // namespace

std::int32_t DSIFA(std::span<double> A, std::int32_t LDA, std::int32_t N,
                   std::span<std::int32_t> KPVT) {
    if (!validMatrix(A.size(), LDA, N) || KPVT.size() < static_cast<std::size_t>(N))
        return kInvalidMatrixArguments;
    const ColumnMajor a(A.data(), LDA);
    std::int32_t INFO = 0;
    std::int32_t k = N;
    while (k > 0) {
        if (k == 1) {
            KPVT[0] = 1;
            if (a(1, 1) == 0.0) INFO = 1;
            break;
        }
        const std::int32_t km1 = k - 1;
        const double absakk = std::abs(a(k, k));
        const std::int32_t imax = blas::idamax(km1, a.at(1, k));
        const double colmax = std::abs(a(imax, k));
        std::int32_t step = 1;
        bool swap = false;
        if (absakk < kPivotAlpha * colmax) {
            double rowmax = 0.0;
            for (std::int32_t j = imax + 1; j <= k; ++j) rowmax = std::max(rowmax, std::abs(a(imax, j)));
            if (imax != 1) {
                const std::int32_t jmax = blas::idamax(imax - 1, a.at(1, imax));
                rowmax = std::max(rowmax, std::abs(a(jmax, imax)));
            }
            if (std::abs(a(imax, imax)) >= kPivotAlpha * rowmax) {
                swap = true;
            } else if (absakk >= kPivotAlpha * colmax * (colmax / rowmax)) {
                swap = false;
            } else {
                step = 2;
                swap = imax != km1;
            }
        }
        if (std::max(absakk, colmax) == 0.0) {
            KPVT[static_cast<std::size_t>(k - 1)] = k;
            INFO = k;
        } else if (step == 1) {
            if (swap) interchangeForSingle(a, k, imax);
            eliminateSingle(a, k);
            KPVT[static_cast<std::size_t>(k - 1)] = swap ? imax : k;
        } else {
            if (swap) interchangeForPair(a, k, imax);
            eliminatePair(a, k);
            const std::int32_t pivot = swap ? -imax : 1 - k;
            KPVT[static_cast<std::size_t>(k - 1)] = pivot;
            KPVT[static_cast<std::size_t>(k - 2)] = pivot;
        }
        k -= step;
    }
    return INFO;
}

std::int32_t DSIDI(std::span<double> A, std::int32_t LDA, std::int32_t N,
                   std::span<const std::int32_t> KPVT, std::span<double> WORK) {
    const auto count = static_cast<std::size_t>(std::max<std::int32_t>(N, 0));
    if (!validMatrix(A.size(), LDA, N) || KPVT.size() < count || WORK.size() < count)
        return kInvalidMatrixArguments;
    const ColumnMajor a(A.data(), LDA);
    double* work = WORK.data();
    std::int32_t k = 1;
    while (k <= N) {
        const std::int32_t km1 = k - 1;
        const std::int32_t pivot = KPVT[static_cast<std::size_t>(k - 1)];
        std::int32_t step = 1;
        if (pivot >= 0) {
            a(k, k) = 1.0 / a(k, k);
            if (km1 >= 1) {
                multiplyByLeadingInverse(a, km1, k, work);
                a(k, k) += blas::ddot(km1, work, a.at(1, k));
            }
        } else {
            if (k + 1 > N) return kInvalidMatrixArguments;  // a 2 x 2 block cannot start at N
            // Scaled by the off-diagonal entry so that the determinant neither over- nor underflows.
            const double t = std::abs(a(k, k + 1));
            const double ak = a(k, k) / t;
            const double akp1 = a(k + 1, k + 1) / t;
            const double akkp1 = a(k, k + 1) / t;
            const double d = t * (ak * akp1 - 1.0);
            a(k, k) = akp1 / d;
            a(k + 1, k + 1) = ak / d;
            a(k, k + 1) = -akkp1 / d;
            if (km1 >= 1) {
                multiplyByLeadingInverse(a, km1, k + 1, work);
                a(k + 1, k + 1) += blas::ddot(km1, work, a.at(1, k + 1));
                a(k, k + 1) += blas::ddot(km1, a.at(1, k), a.at(1, k + 1));
                multiplyByLeadingInverse(a, km1, k, work);
                a(k, k) += blas::ddot(km1, work, a.at(1, k));
            }
            step = 2;
        }
        std::int32_t ks = std::abs(pivot);
        if (ks != k && ks >= 1 && ks < k) {
            blas::dswap(ks, a.at(1, ks), a.at(1, k));
            for (std::int32_t j = k; j >= ks; --j) swapValues(a(j, k), a(ks, j));
            if (step == 2) swapValues(a(ks, k + 1), a(k, k + 1));
        } else {
            ks = k;
        }
        mirrorStep(a, k, step, ks);
        k += step;
    }
    return 0;
}

}  // namespace kestro::engine
