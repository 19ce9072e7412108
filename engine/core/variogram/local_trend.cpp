#include "engine/core/variogram/local_trend.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "engine/core/matrix/gauss_jordan.hpp"

namespace kestro::engine {

namespace {

constexpr std::size_t kTerms = kTrendTerms;
constexpr std::size_t kLeading = static_cast<std::size_t>(kGaussJordanLeading);
// The covariance divides by N - 6, so a trend needs at least one neighbour more than its terms.
constexpr std::size_t kFewestNeighboursForTrend = kTerms + 1;
// Smallest pivot of the normal matrix scaled to a unit diagonal that still
// counts as regular: a term whose share not explained by the others is below
// about 1e-6 of its size is lost in the 32-bit rounding of the terms (about 6e-8).
constexpr double kSmallestScaledPivot = 1e-12;

using Terms = std::array<float, kTerms>;
using SquareMatrix = std::array<double, kLeading * kLeading>;

// The design row as 32-bit products.
Terms trendTerms(float x, float y) { return {1.0f, x, y, x * y, x * x, y * y}; }

double& at(SquareMatrix& matrix, std::size_t row, std::size_t column) {
    return matrix[row + column * kLeading];
}

// True when the normal matrix, scaled to a unit diagonal so that the terms'
// very different magnitudes do not matter, has no usable pivot left somewhere.
bool nearlySingular(const SquareMatrix& normal) {
    std::array<double, kTerms> scale{};
    for (std::size_t j = 0; j < kTerms; ++j) {
        const double diagonal = normal[j + j * kLeading];
        if (!(diagonal > 0.0)) return true;
        scale[j] = 1.0 / std::sqrt(diagonal);
    }
    SquareMatrix scaled{};
    for (std::size_t k = 0; k < kTerms; ++k)
        for (std::size_t j = 0; j < kTerms; ++j)
            at(scaled, j, k) = normal[j + k * kLeading] * scale[j] * scale[k];
    std::array<double, kTerms> unused{};
    const GaussJordanResult result = GAUSS_JORDAN(scaled, static_cast<std::int32_t>(kTerms), unused);
    return !result.complete(static_cast<std::int32_t>(kTerms)) || result.smallestPivot < kSmallestScaledPivot;
}

TrendStatus withoutTrend(const NeighbourhoodCopy& neighbours, LocalTrend& trend, TrendStatus why) {
    trend.coefficients.fill(0.0);
    trend.covariance.fill(0.0);
    std::copy_n(neighbours.z.begin(), neighbours.size(), trend.residuals.begin());
    return why;
}

bool allFinite(std::span<const double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

TrendStatus fitLocalTrend(const NeighbourhoodCopy& neighbours, LocalTrend& trend) {
    const std::size_t n = neighbours.size();
    if (n < kFewestNeighboursForTrend) return withoutTrend(neighbours, trend, TrendStatus::tooFewNeighbours);

    // Normal equations: each 32-bit product added to a 64-bit sum.
    SquareMatrix normal{};
    std::array<double, kTerms> coefficients{};
    for (std::size_t i = 0; i < n; ++i) {
        const Terms terms = trendTerms(neighbours.x[i], neighbours.y[i]);
        const auto z = static_cast<double>(neighbours.z[i]);
        for (std::size_t j = 0; j < kTerms; ++j) {
            for (std::size_t k = 0; k <= j; ++k)
                at(normal, j, k) += static_cast<double>(terms[j]) * static_cast<double>(terms[k]);
            coefficients[j] += static_cast<double>(terms[j]) * z;
        }
    }
    for (std::size_t j = 0; j < kTerms; ++j)
        for (std::size_t k = 0; k < j; ++k) at(normal, k, j) = at(normal, j, k);

    if (nearlySingular(normal)) return withoutTrend(neighbours, trend, TrendStatus::singular);
    const GaussJordanResult solved = GAUSS_JORDAN(normal, static_cast<std::int32_t>(kTerms), coefficients);
    if (!solved.complete(static_cast<std::int32_t>(kTerms)) || !allFinite(coefficients))
        return withoutTrend(neighbours, trend, TrendStatus::singular);

    float sumOfSquares = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const Terms terms = trendTerms(neighbours.x[i], neighbours.y[i]);
        double surface = 0.0;
        for (std::size_t k = 0; k < kTerms; ++k) surface += coefficients[k] * static_cast<double>(terms[k]);
        const float residual = neighbours.z[i] - static_cast<float>(surface);
        trend.residuals[i] = residual;
        sumOfSquares += residual * residual;
    }

    // The inverse of the normal matrix scaled by the residual variance, with N - 6 degrees of freedom.
    const auto degreesOfFreedom = static_cast<double>(n - kTerms);
    for (std::size_t k = 0; k < kTerms; ++k)
        for (std::size_t j = 0; j < kTerms; ++j)
            trend.covariance[j + k * kTerms] =
                static_cast<double>(sumOfSquares) * at(normal, j, k) / degreesOfFreedom;
    trend.coefficients = coefficients;
    return TrendStatus::fitted;
}

LocalTrendEstimate localTrendVariogram(const NeighbourhoodCopy& neighbours, LocalTrend& trend,
                                       const VariogramOptions& options, VariogramFitState& state) {
    LocalTrendEstimate estimate;
    estimate.trend = fitLocalTrend(neighbours, trend);
    const std::span<const float> residuals{trend.residuals.data(), neighbours.size()};
    estimate.variogram = estimateVariogram(neighbours.x, neighbours.y, residuals, options, state);
    return estimate;
}

}  // namespace kestro::engine
