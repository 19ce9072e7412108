/*
 * Fills the weight column from a scheme code. setWeights only filters out an unchanged scheme;
 * recomputeWeights does the work and may change the caller's code, which it then records in
 * weightType.
 */
#include "frontend/workbench/numerics/lag_weights.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kestro::workbench {
namespace {

constexpr int kUnity = 0;
constexpr int kPairs = 1;
constexpr int kInverseVariance = 2;
constexpr int kPairsOverVariance = 3;

}  // namespace

std::optional<double> lagWeight(int code, double pairs, double variance) {
    switch (code) {
    case kUnity:
        return 1.0;
    case kPairs:
        return std::sqrt(pairs);
    case kInverseVariance:
        return 1.0 / variance;
    case kPairsOverVariance:
        return std::sqrt(pairs) / variance;
    default:
        return std::nullopt;
    }
}

void recomputeWeights(LagTable& table, int rows, int& code, int& weightType) {
    // Leaves before code and weightType are touched, so the chosen scheme survives until a table
    // is there.
    if (table.pairs[0] == 0.0) return;
    const auto count = static_cast<std::size_t>(std::clamp(rows, 0, kLagTableCapacity));
    // A separate pass, since one zero in the last row must switch the rows before it to unity too;
    // mixed schemes would make the weights incomparable.
    for (std::size_t i = 0; i < count; ++i) {
        if (table.pairs[i] == 0.0 || table.sd[i] == 0.0) code = kUnity;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (const std::optional<double> weight = lagWeight(code, table.pairs[i], table.sd[i])) table.w[i] = *weight;
    }
    // Stored after the possible fallback, so it names the scheme actually applied.
    weightType = code;
}

void setWeights(LagTable& table, int rows, int& code, int& weightType) {
    if (code == weightType) return;
    recomputeWeights(table, rows, code, weightType);
}

}  // namespace kestro::workbench
