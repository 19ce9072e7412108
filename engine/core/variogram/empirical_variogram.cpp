#include "engine/core/variogram/empirical_variogram.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/numeric/memory_shortage.hpp"

namespace kestro::engine {

namespace {

// Pairs closer than this are coincident points: they count in the first class only.
constexpr float kCoincidentDistance = 1e-20f;
// Share of the sampled largest distance that the default maximum keeps.
constexpr float kDefaultDistanceShare = 0.75f;
// Pairs sampled for the default maximum: those whose draw reaches this.
constexpr float kSampleThreshold = 0.5f;
// Running maximum's start, below every distance.
constexpr float kNoDistance = -1e21f;
// Shares of the squared variance of the values (1 for values of variance 1,
// as in the units these were first chosen for). A class whose gamma values do
// not vary gets this variance (the 32-bit 1e-6):
constexpr double kSmallestVariance = static_cast<double>(1e-6f);
// Weighting by 1/variance is used only for variances inside this range.
constexpr double kVarianceFloor = 1e-15;
constexpr double kVarianceCeiling = 1e15;

struct LagClass {
    std::int32_t count = 0;
    double distanceSum = 0, gammaSum = 0, squaredGammaSum = 0;
};

float pairDistance(std::span<const float> X, std::span<const float> Y, std::size_t i, std::size_t j) {
    const float dx = X[j] - X[i];
    const float dy = Y[j] - Y[i];
    return std::sqrt(dx * dx + dy * dy);
}

// Class number (1-based) from a distance in lag widths, limited to 1..lastClass.
std::int64_t classNumber(float widths, std::int32_t lastClass) {
    // Clamp in floating point first; a NaN counts as distance 0.
    const float limited = widths >= 0.0f ? std::min(widths, static_cast<float>(lastClass)) : 0.0f;
    const auto number = static_cast<std::int64_t>(std::trunc(limited)) + 1;
    return std::min<std::int64_t>(number, lastClass);
}

double classWeight(std::int32_t IWEI, std::int32_t count, double variance, double unit) {
    const double pairs = static_cast<double>(count);
    const bool varianceUsable = variance > kVarianceFloor * unit && variance < kVarianceCeiling * unit;
    switch (IWEI) {
    case 1:
    case 4:
        return std::sqrt(pairs);
    case 2:
        return varianceUsable ? 1.0 / std::sqrt(variance) : 1.0;
    case 3:
        return varianceUsable ? std::sqrt(pairs / variance) : 1.0;
    default:
        return 1.0;
    }
}

}  // namespace

float defaultMaximumDistance(std::span<const float> X, std::span<const float> Y,
                             numeric::UniformGenerator& uniform) {
    const std::size_t n = X.size();
    float sampled = kNoDistance;
    // The last point takes no part in the sample.
    for (std::size_t i = 0; i + 2 < n; ++i)
        for (std::size_t j = i + 1; j + 1 < n; ++j)
            if (uniform.next() >= kSampleThreshold) sampled = std::max(sampled, pairDistance(X, Y, i, j));
    if (sampled > 0.0f) return kDefaultDistanceShare * sampled;

    float largest = 0.0f;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) largest = std::max(largest, pairDistance(X, Y, i, j));
    return kDefaultDistanceShare * largest;
}

fit::LagTable empiricalVariogram(std::span<const float> X, std::span<const float> Y,
                             std::span<const float> Z, const LagOptions& options,
                             numeric::UniformGenerator& uniform) {
    fit::LagTable table;
    if (options.NLAG < 1 || options.NLAG > kMaxLagCount) return table;
    const auto classCount = options.NLAG + 2;
    const auto classes = static_cast<std::size_t>(classCount);
    // Taken at once: the sums of every class, and room for the table's rows.
    std::vector<LagClass> sums;
    const double bytesPerClass = sizeof(LagClass) + 4 * sizeof(double) + sizeof(std::int32_t);
    numeric::holdOrThrow("a lag table of " + numeric::groupedCount(options.NLAG) + " lags",
                         bytesPerClass * classCount, "set NLAG lower, or run where more memory is free", [&] {
                             sums.resize(classes);
                             for (std::vector<double>* column : {&table.h, &table.g, &table.v, &table.w})
                                 column->reserve(classes);
                             table.pairs.reserve(classes);
                         });

    const float maximum = options.HMAX > 0.0f ? options.HMAX : defaultMaximumDistance(X, Y, uniform);
    const float lagWidth = maximum / static_cast<float>(options.NLAG + 1);
    const float cutOff = (static_cast<float>(options.NLAG) + 0.5f - 1e-20f) * lagWidth;
    const float cutOffSquared = cutOff * cutOff;
    const float tolerance = lagWidth * options.TOLAG / 100.0f;

    const std::size_t n = std::min({X.size(), Y.size(), Z.size()});
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            const float dx = X[j] - X[i];
            const float dy = Y[j] - Y[i];
            const float squared = dx * dx + dy * dy;
            if (!(squared <= cutOffSquared)) continue;
            const float dz = Z[j] - Z[i];
            const auto gamma = static_cast<double>(static_cast<float>(0.5 * double(dz) * double(dz)));
            const float distance = std::sqrt(squared);
            std::int64_t low = 1, high = 1;
            // A pair at a positive distance inside the cut-off implies a positive lag width.
            if (distance > kCoincidentDistance && lagWidth > 0.0f) {
                low = classNumber((distance - tolerance) / lagWidth, classCount);
                high = classNumber((distance + tolerance) / lagWidth, classCount);
            }
            for (std::int64_t k = low; k <= high; ++k) {
                LagClass& lag = sums[static_cast<std::size_t>(k - 1)];
                lag.count += 1;
                lag.distanceSum += static_cast<double>(distance);
                lag.gammaSum += gamma;
                lag.squaredGammaSum += gamma * gamma;
            }
        }
    }

    const double unit = options.valueVariance * options.valueVariance;
    for (const LagClass& lag : sums) {
        if (lag.count < 2) continue;
        table.addClass(lag.count, lag.distanceSum, lag.gammaSum, lag.squaredGammaSum);
        double variance = table.v.back();
        if (variance <= 0.0) variance = kSmallestVariance * unit;
        table.w.push_back(classWeight(options.IWEI, lag.count, variance, unit));
    }
    return table;
}

}  // namespace kestro::engine
