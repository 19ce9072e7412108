#pragma once
// How well coordinates held as 32-bit reals relative to the false origin
// keep their place: the farther from the origin, the farther apart the
// 32-bit reals, and a datum or prediction point moves to the nearest one.
#include <cstdint>

#include "engine/core/data/data_set.hpp"

namespace kestro::engine {

// A coordinate may move by at most this share of the spacing of the data and
// of the prediction points: far less than field positions are known to; 1e6
// from the false origin (32-bit reals 6 to 12 cm apart) spacings from 6 m
// still run, at its usual 1e4 (1 mm apart) spacings from 5 cm.
inline constexpr double kPlaceTolerance = 0.01;

// The gap between neighbouring 32-bit reals at `reach` from the origin (the
// one above it, at a power of two the larger); a coordinate there moves by up
// to half of it.
double realGap(double reach);

// The mean spacing of `points` points over `box`: sqrt(area / points), or
// for points on a line its length / (points - 1); 0 for fewer than two points
// or a box without extent.
double meanSpacing(const Rectangle& box, std::int64_t points);

// True when a coordinate `reach` from the origin moves by at most
// kPlaceTolerance x `spacing`; also when there is no reach (negative: no
// point) or no positive spacing to compare with.
bool keepsPlace(double reach, double spacing);

}  // namespace kestro::engine
