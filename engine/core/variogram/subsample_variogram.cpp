#include "engine/core/variogram/subsample_variogram.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "engine/core/data/data_file.hpp"
#include "platform/numeric/memory_shortage.hpp"

namespace kestro::engine {

namespace {

// Maps a signed 32-bit draw into (0, 1): a value a little below 2^-32, so
// that the largest draw stays below 1 after the offset.
constexpr float kDrawScale = 2.328306e-10f;
constexpr float kDrawOffset = 0.5f;

// A place from 1 to `place`: the integer part of place x u, plus 1. The
// 32-bit product can round up to `place` itself for places above 2^23, so
// the result is clamped in floating point first.
std::int64_t drawnPlace(std::int64_t place, float u) {
    const float scaled = std::floor(static_cast<float>(place) * u);
    const float highest = static_cast<float>(place - 1);
    const float limited = std::clamp(scaled, 0.0f, highest);
    return std::min<std::int64_t>(static_cast<std::int64_t>(limited) + 1, place);
}

}  // namespace

PointSubset drawVariogramSubset(std::span<const float> X, std::span<const float> Y,
                                std::span<const float> Z, numeric::CombinedGenerator& generator) {
    const auto n = static_cast<std::int64_t>(std::min({X.size(), Y.size(), Z.size()}));
    std::vector<std::int64_t> IDX;
    numeric::holdOrThrow("the draw of the variogram's sample from " + numeric::groupedCount(n) + " data points",
                         static_cast<double>(n) * sizeof(std::int64_t),
                         kFewerRecordsAdvice,
                         [&] { IDX.resize(static_cast<std::size_t>(n)); });
    for (std::int64_t i = 0; i < n; ++i) IDX[static_cast<std::size_t>(i)] = i + 1;
    for (std::int64_t i = n; i >= 1; --i) {
        const float u = static_cast<float>(randomInteger(generator)) * kDrawScale + kDrawOffset;
        const std::int64_t k = drawnPlace(i, u);
        std::swap(IDX[static_cast<std::size_t>(k - 1)], IDX[static_cast<std::size_t>(i - 1)]);
    }

    PointSubset subset;
    const auto kept = static_cast<std::size_t>(std::min(n, kVariogramSubsetSize));
    subset.X.reserve(kept);
    subset.Y.reserve(kept);
    subset.Z.reserve(kept);
    for (std::int64_t i = 0; i < n; ++i) {
        if (IDX[static_cast<std::size_t>(i)] > kVariogramSubsetSize) continue;
        const auto point = static_cast<std::size_t>(i);
        subset.X.push_back(X[point]);
        subset.Y.push_back(Y[point]);
        subset.Z.push_back(Z[point]);
    }
    return subset;
}

VariogramEstimate subsampleVariogram(std::span<const float> X, std::span<const float> Y,
                                     std::span<const float> Z, const VariogramOptions& options,
                                     VariogramFitState& state,
                                     numeric::CombinedGenerator& generator) {
    const PointSubset subset = drawVariogramSubset(X, Y, Z, generator);
    return estimateVariogram(subset.X, subset.Y, subset.Z, options, state);
}

}  // namespace kestro::engine
