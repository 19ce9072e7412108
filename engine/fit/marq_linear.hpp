#pragma once
// The two dense solvers of the fitter: elimination without pivoting for the
// damped normal equations, and in-place inversion of the scaled normal matrix.
#include <cstdint>
#include <span>

#include "engine/fit/marq_block.hpp"

namespace kestro::fit {

// Solves A h = B (order n, upper triangle of A used and overwritten) by
// Gaussian elimination without pivoting; a zero pivot is skipped and gives a
// zero component. Returns the rank: n less the number of pivots <= 0.
std::int32_t solveDampedSystem(MarqMatrix& A, std::span<double> B, std::span<double> h, std::int32_t n);

// Inverts the symmetric matrix A (order n, lower triangle read, full result
// written) by Gauss-Jordan elimination with the pivot kept at the leading
// position and the matrix rotated after each step. A zero pivot contributes 0
// instead of its reciprocal. Returns the rank: n less the number of pivots <= 0.
std::int32_t invertSymmetric(MarqMatrix& A, std::int32_t n);

}  // namespace kestro::fit
