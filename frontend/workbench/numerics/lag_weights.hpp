#pragma once
// The weight of every lag class in the workbench's fit, from the weighting
// scheme (the `weightingList` position): 0 unity, 1 sqrt(n), 2 1/v,
// 3 sqrt(n)/v, with n the class's number of pairs and v the variance of its
// pairs' semivariances as read (the engine's fit takes the square root of v;
// the workbench does not).
#include <optional>

#include "frontend/workbench/numerics/lag_table.hpp"

namespace kestro::workbench {

// The weight of one lag class with `pairs` pairs and variance `variance`
// under scheme `code`; nothing for a code outside 0..3.
std::optional<double> lagWeight(int code, double pairs, double variance);

// Weights of rows 0..rows-1 for scheme `code`, unless `code` equals
// `weightType` (the scheme the weights were last computed by) or no table has
// been read (the first row has no pairs): then nothing changes. A row without
// pairs or with a variance of 0 forces unity: `code` and `weightType` both
// become 0. A code outside 0..3 leaves the weights as they are.
void setWeights(LagTable& table, int rows, int& code, int& weightType);

// The same without the test against `weightType`: the fit always recomputes
// the weights for the scheme the list shows.
void recomputeWeights(LagTable& table, int rows, int& code, int& weightType);

}  // namespace kestro::workbench
