#pragma once
// The workbench's own evaluation of the nine variogram models, in 64-bit
// arithmetic throughout, from a parameter vector in file order.
#include "frontend/workbench/numerics/model_parameters.hpp"

namespace kestro::workbench {

// Ranges at or below this are taken as kRangeFloor (the vector is not
// changed), so that no model divides by zero.
inline constexpr double kSmallestRange = 1e-6;
inline constexpr double kRangeFloor = 1e-5;

// gamma(h) of model `modelNumber` (1-9; any other code gives 0). The Matern
// model (7) uses maternTerm with smoothness ALFA. Arguments far outside a
// model's domain may give a value that is not finite; arithmeticErrorOf
// names the fault for the caller to report.
double variogramModel(const ParameterVector& p, double h, int modelNumber);

}  // namespace kestro::workbench
