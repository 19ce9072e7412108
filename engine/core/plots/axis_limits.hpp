#pragma once
// Nice axis limits for a plot: a rounded low end and step (1, 1.2, 1.5, 2,
// 2.5, 3, 4, 5, 6 or 8 times a power of ten, or a whole part of one) with
// N tick values covering, within half a step, the range asked for.
#include <cstdint>

namespace kestro::engine {

// FLAG values. Bad input adds up: a reversed range gives 1, a tick count
// outside 2..10000 adds 2, and below 2 another 4.
inline constexpr std::int32_t kAxisWidened = -1;         // range too narrow; widened from 0
inline constexpr std::int32_t kAxisReversed = 1;
inline constexpr std::int32_t kAxisBadTickCount = 2;
inline constexpr std::int32_t kAxisTooFewTicks = 4;
// A range that is not finite, or too small to scale in 32-bit reals.
inline constexpr std::int32_t kAxisUnusableRange = 8;

// Limits for the range A..B (used as 32-bit reals) with N tick values, i.e.
// N - 1 intervals: LO, STEP and HI = LO + (N - 1) STEP. FLAG is 0, or
// kAxisWidened when B - A was too narrow, or positive for bad input; with a
// positive FLAG, LO, STEP and HI keep the values they came in with.
void axisLimits(double A, double B, std::int32_t N, double& LO, double& STEP, double& HI,
                std::int32_t& FLAG);

}  // namespace kestro::engine
