/*
 * Solves a small linear system in place, eliminating one unknown per pass. Each pass picks a pivot
 * from the unused rows and columns, moves it to the diagonal, scales its row and clears its column
 * in the other rows.
 */
#include "frontend/workbench/numerics/gauss_jordan.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace kestro::workbench {

int solve_gauss_jordan(SquareMatrix& A, int n, ParameterVector& s) {
    const auto order = static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(kMaxParameters)));
    std::array<bool, kMaxParameters> used{};
    int pivots = 0;
    for (;;) {
        double best = -1.0;
        std::size_t row = 0;
        std::size_t col = 0;
        for (std::size_t j = 0; j < order; ++j) {
            if (used[j]) continue;
            for (std::size_t k = 0; k < order; ++k) {
                if (!used[k] && std::fabs(A[j][k]) > best) {
                    best = std::fabs(A[j][k]);
                    row = j;
                    col = k;
                }
            }
        }
        // best stays at -1 once every column is used, so this is also the normal way out.
        if (!(best > 0.0)) return pivots;

        used[col] = true;
        // With rows (0, 2) and (4, 0) and s = (6, 8), the pivot 4 moves to row 0, s becomes (8,
        // 6), and the solution is (2, 3) in the unknowns' own order.
        if (row != col) {
            std::swap(A[row], A[col]);
            std::swap(s[row], s[col]);
        }
        const double q = 1.0 / A[col][col];
        A[col][col] = 1.0;
        for (std::size_t k = 0; k < order; ++k) A[col][k] *= q;
        s[col] *= q;
        for (std::size_t l = 0; l < order; ++l) {
            if (l == col) continue;
            // Saved first, because the next line overwrites the element that the row update needs.
            const double factor = A[l][col];
            A[l][col] = 0.0;
            for (std::size_t k = 0; k < order; ++k) A[l][k] -= factor * A[col][k];
            s[l] -= factor * s[col];
        }
        ++pivots;
    }
}

}  // namespace kestro::workbench
