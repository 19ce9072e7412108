#pragma once
// The global variogram of a large data set, estimated on a random subset of
// a fixed size drawn with the run's seeded generator.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/variogram/estimate_variogram.hpp"
#include "platform/numeric/random.hpp"

namespace kestro::engine {

// Points in the subset; larger data sets are subsampled to this size.
inline constexpr std::int64_t kVariogramSubsetSize = 10000;

// The next value of the run's generator.
inline std::int32_t randomInteger(numeric::CombinedGenerator& generator) { return generator.next(); }

struct PointSubset {
    std::vector<float> X, Y, Z;
};

// Shuffles the numbers 1..n in places 1..n, from the last place to the first,
// each exchanged with a place drawn at or below it; then keeps, in input
// order, the points whose place holds a number up to kVariogramSubsetSize:
// exactly that many points (every point when n is not larger).
PointSubset drawVariogramSubset(std::span<const float> X, std::span<const float> Y,
                                std::span<const float> Z, numeric::CombinedGenerator& generator);

// estimateVariogram on the subset.
VariogramEstimate subsampleVariogram(std::span<const float> X, std::span<const float> Y,
                                     std::span<const float> Z, const VariogramOptions& options,
                                     VariogramFitState& state,
                                     numeric::CombinedGenerator& generator);

}  // namespace kestro::engine
