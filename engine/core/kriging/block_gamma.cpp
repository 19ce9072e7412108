/*
 * Averages point-to-point variogram values over a block cut into n x n cells, with one point at
 * the centre of each cell. Both averages place their points by the same offset rule and raise a
 * NEST below 1 to 1.
 */
#include "engine/core/kriging/block_gamma.hpp"

#include <algorithm>

namespace kestro::engine {
namespace {

// Offset of discretisation point i (1-based) from the block's lower side.
float discretisationOffset(std::int32_t i, float side, std::int32_t NEST) {
    // A side of 10 with NEST 4 gives 1.25, 3.75, 6.25 and 8.75, so no point lies on the block's
    // edge.
    return (2.0f * static_cast<float>(i) - 1.0f) * side / (2.0f * static_cast<float>(NEST));
}

}  // namespace

float pointToBlockGamma(const PointGammaSettings& settings, float X, float Y, float XC, float YC,
                        float XSIDE, float YSIDE, std::int32_t NEST) {
    const std::int32_t n = std::max<std::int32_t>(NEST, 1);
    const float left = XC - XSIDE / 2.0f;
    const float bottom = YC - YSIDE / 2.0f;
    float sum = 0.0f;
    for (std::int32_t i = 1; i <= n; ++i) {
        const float x = left + discretisationOffset(i, XSIDE, n);
        for (std::int32_t j = 1; j <= n; ++j) {
            const float y = bottom + discretisationOffset(j, YSIDE, n);
            sum += pointToPointGamma(settings, X, Y, x, y);
        }
    }
    return sum / (static_cast<float>(n) * static_cast<float>(n));
}

float blockToBlockGamma(const PointGammaSettings& settings, float XSIDE, float YSIDE,
                        std::int32_t NEST) {
    const std::int32_t n = std::max<std::int32_t>(NEST, 1);
    // A single point has no partner, and the divisor at the end would be 0.
    if (n < 2) {
        return 0.0f;
    }
    float sum = 0.0f;
    for (std::int32_t i1 = 1; i1 <= n; ++i1) {
        const float x1 = discretisationOffset(i1, XSIDE, n);
        for (std::int32_t j1 = 1; j1 <= n; ++j1) {
            const float y1 = discretisationOffset(j1, YSIDE, n);
            for (std::int32_t i2 = 1; i2 <= n; ++i2) {
                const float x2 = discretisationOffset(i2, XSIDE, n);
                for (std::int32_t j2 = 1; j2 <= n; ++j2) {
                    if (i2 == i1 && j2 == j1) {
                        continue;
                    }
                    const float y2 = discretisationOffset(j2, YSIDE, n);
                    sum += pointToPointGamma(settings, x1, y1, x2, y2);
                }
            }
        }
    }
    const float points = static_cast<float>(n) * static_cast<float>(n);
    // For n = 3 there are 9 points and 9 x 8 = 72 ordered pairs; the work grows with the fourth
    // power of n.
    return sum / (points * (points - 1.0f));
}

}  // namespace kestro::engine
