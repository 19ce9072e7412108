#include "engine/core/plots/axis_limits.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace kestro::engine {

namespace {

constexpr std::int32_t kMostTicks = 10000;
// A range narrower than this fraction of its larger end is taken as one value.
constexpr float kNarrowRange = 5E-6f;
// Stretches the range a little so that an end lying on a tick stays inside.
constexpr float kRangeStretch = 1.00002f;
// The scaled step lands in (kScaledLow, kScaledHigh].
constexpr float kScaledLow = 10.0f;
constexpr float kScaledHigh = 100.0f;
// A divisor of a table step is tried only while it keeps the step at least
// this fraction of the next table step.
constexpr float kDivisorWorth = 0.7f;
// Half a unit: the divisor test works on whole table values held as reals.
constexpr float kWholeSlack = 0.1f;

// Candidate steps for a scaled step in (10, 100]; the table goes on by
// decades (T(j + 10) = 10 T(j)), which only very few ticks ever reach.
constexpr std::array<float, 12> kSteps{12, 15, 20, 25, 30, 40, 50, 60, 80, 100, 120, 150};

float tableStep(std::size_t index) {
    float decades = 1.0f;
    while (index >= kSteps.size()) {
        index -= 10;
        decades *= 10.0f;
    }
    return kSteps[index] * decades;
}

bool positiveNormal(float value) { return std::isnormal(value) && value > 0.0f; }

}  // namespace

void axisLimits(double A, double B, std::int32_t N, double& LO, double& STEP, double& HI,
                std::int32_t& FLAG) {
    float a = static_cast<float>(A);
    float b = static_cast<float>(B);
    FLAG = b < a ? kAxisReversed : 0;
    if (N < 2 || N > kMostTicks) FLAG += kAxisBadTickCount;
    if (N < 2) FLAG += kAxisTooFewTicks;
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(b - a)) FLAG += kAxisUnusableRange;
    if (FLAG != 0) return;

    if (b - a <= kNarrowRange * std::max(std::fabs(a), std::fabs(b))) {
        FLAG = kAxisWidened;
        if (b < 0.0f)
            b = 0.0f;
        else if (b > 0.0f)
            a = 0.0f;
        else
            b = 1.0f;
    }

    const float ticks = static_cast<float>(N);
    float s = (b - a) * kRangeStretch / ticks;
    int k = 0;
    // A range below the smallest normal 32-bit real cannot be scaled.
    if (!positiveNormal(s)) {
        FLAG = kAxisUnusableRange;
        return;
    }
    while (s <= kScaledLow) {
        s *= 10.0f;
        ++k;
    }
    while (s > kScaledHigh) {
        s /= 10.0f;
        --k;
    }
    std::size_t i = 0;
    while (s > kSteps[i]) ++i;
    const float p = static_cast<float>(std::pow(10.0, -k));
    if (!positiveNormal(p)) {
        FLAG = kAxisUnusableRange;
        return;
    }
    const float c1 = 0.5f - 1E-5f * ticks;
    const float c2 = 0.99999f * ticks - 0.5f;

    for (;;) {
        const float t = tableStep(i);
        // The product is rounded to 32 bits like the rest, so 0.1 x 80 gives 8.
        const double step = static_cast<double>(p * t);
        if (!std::isfinite(step)) {  // no step of 32-bit reals reaches the range
            FLAG = kAxisUnusableRange;
            return;
        }
        const double D = static_cast<double>(c2) * step;
        std::int32_t m = 0;
        for (;;) {
            do {
                ++m;
            } while (std::trunc((t + kWholeSlack) / static_cast<float>(m)) * static_cast<float>(m) <
                     t - kWholeSlack);
            const float u = static_cast<float>(step) / static_cast<float>(m);
            const float w = a / u + c1 * static_cast<float>(m);
            const double low = static_cast<double>(u * std::floor(w));
            if (low + D > static_cast<double>(b)) {
                LO = low;
                STEP = step;
                HI = low + static_cast<double>(N - 1) * step;
                return;
            }
            const float worth =
                (t / tableStep(i + 1)) * (1.0f - 1.0f / (static_cast<float>(m) * ticks));
            if (!(worth < kDivisorWorth)) break;
        }
        ++i;
    }
}

}  // namespace kestro::engine
