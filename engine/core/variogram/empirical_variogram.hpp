#pragma once
// The experimental variogram: point pairs binned into lag classes of one lag
// width, widened by the lag tolerance, and the classes' weights for the fit.
#include <cstdint>
#include <span>
#include <vector>

#include "numeric/random.hpp"

namespace kestro::engine {

// Most lags a run may ask for. The classes and the fit's arrays grow with
// NLAG; this keeps a mistyped NLAG from asking for gigabytes (the main window
// offers at most 400).
inline constexpr std::int32_t kMaxLagCount = 100000;

// A lag class holds its pairs' gamma values; the fit needs at least this many.
inline constexpr std::int32_t kFewestClassesToFit = 4;

struct LagOptions {
    std::int32_t NLAG = 20;  // number of lags; NLAG + 2 classes are formed
    float HMAX = 0;          // maximum lag distance; 0 or less asks for the default
    float TOLAG = 0;         // lag tolerance in percent of the lag width
    std::int32_t IWEI = 0;   // weighting code
};

// The kept classes (two pairs or more), in class order.
struct LagTable {
    std::vector<double> h;       // mean pair distance
    std::vector<double> g;       // mean gamma value
    std::vector<double> w;       // weight of the class in the fit
    std::vector<double> fitted;  // model value at h, filled after the fit
    std::vector<std::int32_t> pairs;  // pairs in the class
    // Smallest and largest h and g over the kept classes; they start from
    // the single-precision +-1e21 so that an empty table keeps them.
    double dmin = 1.0000000200408773e21, dmax = -1.0000000200408773e21;
    double gmin = 1.0000000200408773e21, gmax = -1.0000000200408773e21;

    std::int32_t size() const { return static_cast<std::int32_t>(h.size()); }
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

// Bins every pair of the n points. NLAG below 1 or above kMaxLagCount gives
// no class. `uniform` is drawn from only when HMAX <= 0.
LagTable EMPIRICAL_VARIOGRAM(std::span<const float> X, std::span<const float> Y,
                             std::span<const float> Z, const LagOptions& options,
                             numeric::UniformGenerator& uniform);

}  // namespace kestro::engine
