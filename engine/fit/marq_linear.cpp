/*
 * Two direct solvers that work in the caller's storage and report a singular or indefinite matrix
 * through the returned rank. Both rely on symmetry, one reading the upper triangle and the other
 * the lower. Pivots are compared with exact zero, without a tolerance, so a tiny pivot is still
 * divided by, and a negative one lowers the rank yet is used.
 */
#include "engine/fit/marq_linear.hpp"

#include <vector>

namespace kestro::fit {

// B is overwritten along with A. For A = {{4, 2}, {2, 3}} and B = {8, 7}, the factor 0.5 leaves
// pivot 2 and right side 3, so h = {1.25, 1.5} with rank 2.
std::int32_t solveDampedSystem(MarqMatrix& A, std::span<double> B, std::span<double> h, std::int32_t n) {
    const auto order = static_cast<std::size_t>(n);
    for (std::size_t i = 0; i + 1 < order; ++i) {
        if (A[i][i] == 0.0) continue;
        for (std::size_t j = i + 1; j < order; ++j) {
            // By symmetry A[i][j] serves for the element A[j][i] below the diagonal, which is not
            // kept up to date.
            const double factor = A[i][j] / A[i][i];
            if (factor == 0.0) continue;
            for (std::size_t l = j; l < order; ++l) A[j][l] -= factor * A[i][l];
            B[j] -= factor * B[i];
        }
    }
    std::int32_t rank = n;
    for (std::size_t i = order; i-- > 0;) {
        if (A[i][i] <= 0.0) --rank;
        if (A[i][i] == 0.0) {
            h[i] = 0.0;
            continue;
        }
        double sum = B[i];
        for (std::size_t l = i + 1; l < order; ++l) sum -= A[i][l] * h[l];
        h[i] = sum / A[i][i];
    }
    return rank;
}

// With {{4, 2}, {2, 3}} the pivots are 4 and then 2, and the result is {{0.375, -0.25}, {-0.25,
// 0.5}}. After n steps the rotation has brought the rows back to their original order.
std::int32_t invertSymmetric(MarqMatrix& A, std::int32_t n) {
    const auto order = static_cast<std::size_t>(n);
    if (order == 0) return 0;
    // Lower triangle packed row by row, counted from 1: element (i, j), j <= i,
    // sits at i (i - 1) / 2 + j.
    std::vector<double> packed(order * (order + 1) / 2 + 1, 0.0);
    for (std::size_t i = 1; i <= order; ++i) {
        for (std::size_t j = 1; j <= i; ++j) packed[i * (i - 1) / 2 + j] = A[i - 1][j - 1];
    }
    std::vector<double> column(order + 1, 0.0);
    std::int32_t rank = n;
    for (std::size_t k = order; k >= 1; --k) {
        const double pivot = packed[1];
        if (pivot <= 0.0) --rank;
        const double reciprocal = pivot != 0.0 ? 1.0 / pivot : 0.0;
        std::size_t rowEnd = 1;
        std::size_t rowStart = 0;
        for (std::size_t i = 2; i <= order; ++i) {
            rowStart = rowEnd;
            rowEnd += i;
            const double leading = packed[rowStart + 1];
            column[i] = -leading * reciprocal;
            // Rows beyond k already hold inverse elements from earlier steps, and these take the
            // opposite sign.
            if (i > k) column[i] = -column[i];
            for (std::size_t j = rowStart + 2; j <= rowEnd; ++j) {
                // Slot j - i lies one row up and one column left, which is the rotation. Row i - 1
                // has already been read, so overwriting it loses nothing.
                packed[j - i] = packed[j] + leading * column[j - rowStart];
            }
        }
        packed[rowEnd] = reciprocal;
        const std::size_t lastRowStart = rowEnd - order;
        for (std::size_t i = 2; i <= order; ++i) packed[lastRowStart + i - 1] = column[i];
    }
    for (std::size_t i = 1; i <= order; ++i) {
        for (std::size_t j = 1; j <= i; ++j) {
            const double value = packed[i * (i - 1) / 2 + j];
            A[i - 1][j - 1] = value;
            A[j - 1][i - 1] = value;
        }
    }
    return rank;
}

}  // namespace kestro::fit
