#pragma once
// Removal of negative kriging weights: the negative weights, and the small
// positive ones whose variogram value to the point lies below that of the
// negatively weighted data, become 0 and the rest are rescaled to sum to 1.
#include <cstdint>
#include <span>

namespace kestro::engine {

// W holds the M data weights (never a Lagrange multiplier) and B their
// variogram values to the point. With fewer than two negative weights, or
// when nothing positive would remain, W is left as it was. M larger than
// either span is cut to the shorter one.
void fixNegativeWeights(std::span<double> W, std::span<const double> B, std::int32_t M);

}  // namespace kestro::engine
