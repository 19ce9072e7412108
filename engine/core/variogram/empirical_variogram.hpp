#pragma once
// The experimental variogram: point pairs binned into lag classes of one lag
// width, widened by the lag tolerance, and the classes' weights for the fit.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/settings/settings.hpp"
#include "engine/fit/lag_table.hpp"
#include "platform/numeric/random.hpp"

namespace kestro::engine {

// A lag class holds its pairs' gamma values; the fit needs at least this many.
inline constexpr std::int32_t kFewestClassesToFit = 4;

struct LagOptions {
    std::int32_t NLAG = 20;  // number of lags; NLAG + 2 classes are formed
    float HMAX = 0;          // maximum lag distance; 0 or less asks for the default
    float TOLAG = 0;         // lag tolerance in percent of the lag width
    std::int32_t IWEI = 0;   // weighting code
    // The variance of the values: the variances of the classes' gamma values
    // are measured against its square where a weight uses them, so that
    // values in other units keep their weights' proportions.
    double valueVariance = 1.0;
};

// The default maximum lag distance: 0.75 times the largest distance among a
// random half of the pairs of all points but the last, drawn from `uniform`.
// When that half holds no pair at a positive distance (few points), the
// largest distance over all pairs takes its place, so that the lag width is
// never zero while two points lie apart.
float defaultMaximumDistance(std::span<const float> X, std::span<const float> Y,
                             numeric::UniformGenerator& uniform);

// Values defaultMaximumDistance draws for n points: one per pair of the
// first n - 1.
inline std::uint64_t defaultDistanceDraws(std::size_t n) {
    return n < 3 ? 0 : static_cast<std::uint64_t>(n - 1) * static_cast<std::uint64_t>(n - 2) / 2;
}

// Bins every pair of the n points and keeps the classes of two pairs or
// more, each weighted by IWEI. NLAG below 1 or above kMaxLagCount gives no
// class. `uniform` is drawn from only when HMAX <= 0.
fit::LagTable empiricalVariogram(std::span<const float> X, std::span<const float> Y,
                             std::span<const float> Z, const LagOptions& options,
                             numeric::UniformGenerator& uniform);

}  // namespace kestro::engine
