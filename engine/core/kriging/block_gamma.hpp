#pragma once
// Average variogram values over a block discretised into NEST x NEST points:
// between a point and a block, and between the points of one block.
#include <cstdint>

#include "engine/core/kriging/point_gamma.hpp"

namespace kestro::engine {

// Mean variogram value between (X, Y) and the NEST x NEST points of the block
// of sides XSIDE x YSIDE centred at (XC, YC), summed in 32-bit arithmetic. A
// NEST below 1 is taken as 1.
float pointToBlockGamma(const PointGammaSettings& settings, float X, float Y, float XC, float YC,
                        float XSIDE, float YSIDE, std::int32_t NEST);

// Mean variogram value over the ordered pairs of different discretisation
// points of one block (a point is never paired with itself), summed in 32-bit
// arithmetic. A block of one point has no pairs: 0.
float blockToBlockGamma(const PointGammaSettings& settings, float XSIDE, float YSIDE,
                        std::int32_t NEST);

}  // namespace kestro::engine
