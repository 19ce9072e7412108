#pragma once
// The workbench fit's linear solver: Gauss-Jordan elimination with full
// pivoting on a system of at most kMaxParameters unknowns. It is the
// workbench's own and stays apart from the engine's fitter.
#include <array>

#include "frontend/workbench/numerics/model_parameters.hpp"

namespace kestro::workbench {

using SquareMatrix = std::array<ParameterVector, kMaxParameters>;  // [row][column]

// Solves A x = s for the leading n x n block (n limited to 0..kMaxParameters):
// s is replaced by the solution and A overwritten (not unscrambled into an
// inverse). The pivot is the largest remaining element, the first in row
// order on a tie. When the remaining block is all zero (a singular system)
// the elimination stops there, silently, with s partly reduced. Returns the
// number of pivots eliminated (n for a regular system).
int solve_gauss_jordan(SquareMatrix& A, int n, ParameterVector& s);

}  // namespace kestro::workbench
