/*
 * Inverts a small matrix in its own storage while carrying the right-hand side through the same
 * row operations. Each step searches the unpivoted rows and columns, swaps the pivot onto the
 * diagonal, scales its row and clears its column elsewhere. The recorded swaps are undone on the
 * inverse at the end; B needs no such pass.
 */
#include "engine/core/matrix/gauss_jordan.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

namespace kestro::engine {

namespace {

constexpr std::size_t kLeading = static_cast<std::size_t>(kGaussJordanLeading);
constexpr std::size_t kMaxOrder = static_cast<std::size_t>(kGaussJordanMaxOrder);
// A flag with no pivot row recorded.
constexpr std::size_t kClear = kMaxOrder;

struct Matrix {
    std::span<double> storage;
    double& operator()(std::size_t row, std::size_t column) const {
        return storage[row + column * kLeading];
    }
};

}  // namespace

GaussJordanResult GAUSS_JORDAN(std::span<double> A, std::int32_t N, std::span<double> B) {
    GaussJordanResult result;
    if (N < 1 || N > kGaussJordanMaxOrder) return result;
    const auto n = static_cast<std::size_t>(N);
    // The last column needs only its n rows, not the full leading dimension: N = 3 takes 2 * 10 +
    // 3 = 23 entries.
    if (A.size() < (n - 1) * kLeading + n || B.size() < n) return result;
    const Matrix a{A};

    // The flag of a column holds the row its pivot came from; the pivoted
    // rows and columns are those whose flag is set.
    std::array<std::size_t, kMaxOrder> flag;
    flag.fill(kClear);
    std::array<std::size_t, kMaxOrder> interchanged{};
    std::size_t interchanges = 0;

    for (std::size_t step = 0; step < n; ++step) {
        double largest = 0.0;
        std::size_t pivotRow = 0, pivotColumn = 0;
        for (std::size_t j = 0; j < n; ++j) {
            if (flag[j] != kClear) continue;
            for (std::size_t k = 0; k < n; ++k) {
                if (flag[k] != kClear) continue;
                if (std::abs(a(j, k)) > largest) {
                    largest = std::abs(a(j, k));
                    pivotRow = j;
                    pivotColumn = k;
                }
            }
        }
        // Written as a negation; NaN entries never win the comparison above, so a remainder of
        // only zeros and NaNs stops here too.
        if (!(largest > 0.0)) break;

        flag[pivotColumn] = pivotRow;
        if (pivotRow != pivotColumn) {
            for (std::size_t k = 0; k < n; ++k) std::swap(a(pivotRow, k), a(pivotColumn, k));
            std::swap(B[pivotRow], B[pivotColumn]);
            interchanged[interchanges++] = pivotColumn;
        }

        const double reciprocal = 1.0 / a(pivotColumn, pivotColumn);
        // The first pivot is taken as it is, since a minimum with the initial 0 would stay 0.
        result.smallestPivot = result.pivots == 0 ? largest : std::min(result.smallestPivot, largest);
        ++result.pivots;
        // The pivot must be read before this 1 replaces it; scaling then leaves the reciprocal
        // here, the inverse's own entry.
        a(pivotColumn, pivotColumn) = 1.0;
        for (std::size_t k = 0; k < n; ++k) a(pivotColumn, k) *= reciprocal;
        B[pivotColumn] *= reciprocal;

        for (std::size_t l = 0; l < n; ++l) {
            if (l == pivotColumn) continue;
            const double factor = a(l, pivotColumn);
            // Zeroed after factor is saved, so the row update leaves -factor * reciprocal, again
            // part of the inverse.
            a(l, pivotColumn) = 0.0;
            for (std::size_t k = 0; k < n; ++k) a(l, k) -= factor * a(pivotColumn, k);
            B[l] -= factor * B[pivotColumn];
        }
    }

    // The row interchanges of the elimination become column interchanges of the inverse.
    for (std::size_t i = interchanges; i-- > 0;) {
        // Last swap first. For rows (0, 2) and (4, 0), pivot 4 swaps the rows, elimination gives
        // diag(0.25, 0.5), and swapping columns 1 and 0 yields (0, 0.25) and (0.5, 0).
        const std::size_t column = interchanged[i];
        const std::size_t row = flag[column];
        for (std::size_t l = 0; l < n; ++l) std::swap(a(l, row), a(l, column));
    }
    return result;
}

}  // namespace kestro::engine
