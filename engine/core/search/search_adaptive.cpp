#include <algorithm>
#include <cmath>

#include "engine/core/search/neighbour_search.hpp"

namespace kestro::engine {
namespace {

// Data closer than this to the point never join: a datum on the point is left out.
constexpr float kClosestNeighbour = 1E-4f;
// Floor of |dx| for the directional distance, so a vertical offset keeps a direction.
constexpr float kDirectionalDxFloor = 1E-7f;
// Doublings of the radius before the search gives up.
constexpr std::int32_t kMostGrowths = 200;
constexpr float kShrink = 0.75f;
constexpr float kGrow = 2.0f;
// The directional distance serves the one model the search is directional for.
constexpr std::int32_t kLastPlainModel = 8;

}  // namespace

std::int32_t adaptiveNeighbours(std::span<const float> X, std::span<const float> Y, float XP,
                                float YP, std::int32_t MINPTS, const SearchShape& shape,
                                std::span<std::int32_t> scan) {
    const std::size_t dataCount = std::min(X.size(), Y.size());
    if (dataCount == 0) return kNoNeighbourhood;
    const bool directional = shape.MODTYP > kLastPlainModel && !shape.circular;
    auto distance = [&](std::size_t j) {
        const float dx = X[j] - XP;
        const float dy = Y[j] - YP;
        const float d = std::sqrt(dx * dx + dy * dy);
        return directional ? directionalDistance(d, dx, dy, kDirectionalDxFloor, shape) : d;
    };

    float sum = 0.0f;
    for (std::size_t j = 0; j < dataCount; ++j) {
        const float dx = X[j] - XP;
        const float dy = Y[j] - YP;
        sum += std::sqrt(dx * dx + dy * dy);
    }
    float R = sum / static_cast<float>(dataCount);

    const auto capacity = static_cast<std::int32_t>(scan.size());
    std::int32_t growths = 0;
    std::int32_t count = 0;
    for (;;) {
        // An infinite radius cannot shrink; the search would never end.
        if (std::isinf(R)) return kNoNeighbourhood;
        count = 0;
        bool tooMany = false;
        for (std::size_t j = 0; j < dataCount; ++j) {
            const float d = distance(j);
            if (!(d <= R && d >= kClosestNeighbour)) continue;
            if (++count > capacity) {
                tooMany = true;
                break;
            }
            scan[static_cast<std::size_t>(count - 1)] = static_cast<std::int32_t>(j);
        }
        if (tooMany) {
            R = kShrink * R;
            continue;
        }
        if (count >= MINPTS) return count;
        ++growths;
        R = kGrow * R;
        if (growths > kMostGrowths) return kNoNeighbourhood;
    }
}

}  // namespace kestro::engine
