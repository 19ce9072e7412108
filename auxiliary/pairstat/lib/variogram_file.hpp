#pragma once
// The lag table file "variogram" and the weights of the fits.
#include <ostream>
#include <string>
#include <vector>

#include "auxiliary/pairstat/lib/pair_variogram.hpp"

namespace kestro::pairstat {

// Free-format records: m; dmin, dmax; gmin, gmax; then h, g, v, count per class.
void writeVariogram(std::ostream& out, const LagTable& table);

// Variances at or below this are raised to it so that every weight is finite.
inline constexpr double kVarianceFloor = 1e-20;

// pairstat's weights, sqrt(count / v) per class with v raised to
// kVarianceFloor times the squared variance of the values first (values in
// other units keep their weights' proportions); they become the table's w
// for the fits.
std::vector<double> lagWeights(const LagTable& table, double valueVariance = 1.0);

}  // namespace kestro::pairstat
