#pragma once
// Solution of a small linear system and inverse of its matrix at once, by
// Gauss-Jordan elimination with full pivoting. The matrix is held by columns
// with a fixed leading dimension, so element (row, column), both 0-based,
// is A[row + column * kGaussJordanLeading].
#include <cstdint>
#include <span>

namespace kestro::engine {

inline constexpr std::int32_t kGaussJordanLeading = 10;
inline constexpr std::int32_t kGaussJordanMaxOrder = kGaussJordanLeading;

struct GaussJordanResult {
    // Pivots eliminated; fewer than N when the elimination met an all-zero
    // remainder (a singular matrix), and A and B are then incomplete.
    std::int32_t pivots = 0;
    // Smallest magnitude of the pivots eliminated (0 when none).
    double smallestPivot = 0;
    bool complete(std::int32_t N) const { return pivots == N; }
};

// A holds the N x N matrix (leading dimension kGaussJordanLeading, N at most
// kGaussJordanMaxOrder) and B the right-hand side; on return A holds the
// inverse and B the solution. The pivot is the entry of largest magnitude
// among the rows and columns not yet pivoted, the first met in row order on a
// tie. An N outside 1..kGaussJordanMaxOrder or spans too short leave A and B
// as they were and report no pivot.
GaussJordanResult GAUSS_JORDAN(std::span<double> A, std::int32_t N, std::span<double> B);

}  // namespace kestro::engine
