#include "engine/core/kriging/fix_negative_weights.hpp"

#include <algorithm>
#include <cstddef>

namespace kestro::engine {
namespace {

// The weight a datum keeps once the correction has set its small and negative weights to 0.
double keptWeight(double weight, double gamma, float meanMagnitude, float meanGamma) {
    if (weight < meanMagnitude && gamma < meanGamma) {
        return 0.0;
    }
    return weight < 0.0 ? 0.0 : weight;
}

}  // namespace

void fixNegativeWeights(std::span<double> W, std::span<const double> B, std::int32_t M) {
    const std::size_t count =
        std::min({static_cast<std::size_t>(std::max<std::int32_t>(M, 0)), W.size(), B.size()});
    std::int32_t negatives = 0;
    float magnitudeSum = 0.0f;
    float gammaSum = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        if (W[i] < 0.0) {
            ++negatives;
            magnitudeSum = static_cast<float>(static_cast<double>(magnitudeSum) - W[i]);
            gammaSum = static_cast<float>(static_cast<double>(gammaSum) + B[i]);
        }
    }
    if (negatives < 2) {
        return;
    }
    const float meanMagnitude = magnitudeSum / static_cast<float>(negatives);
    const float meanGamma = gammaSum / static_cast<float>(negatives);

    // Only a correction that leaves some positive weight can be rescaled;
    // otherwise the solution's own weights stand.
    double keptSum = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        keptSum += keptWeight(W[i], B[i], meanMagnitude, meanGamma);
    }
    if (!(keptSum > 0.0)) {
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        W[i] = keptWeight(W[i], B[i], meanMagnitude, meanGamma) / keptSum;
    }
}

}  // namespace kestro::engine
