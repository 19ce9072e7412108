#include "frontend/workbench/numerics/fit_bounds.hpp"

#include <algorithm>
#include <cstddef>

namespace kestro::workbench {
namespace {

// Wide enough for the sills and ranges of most data; larger data lift the
// bounds of C0 and the ranges, not those of the sills.
constexpr double kLowestParameter = 1e-5;
constexpr double kHighestParameter = 10000.0;
constexpr double kNuggetLiftFactor = 10.0;     // x g2
constexpr double kRangeLiftFactor = 500.0;     // x h2
constexpr double kFirstRangeFloor = 1.0 / 40;  // x h1
constexpr double kSecondRangeFloor = 1.0 / 80; // x h1
constexpr double kHighestShape = 2.0;

}  // namespace

FitBounds initialBounds(int parameterCount, int modelNumber, const TableExtremes& extremes,
                        ParameterVector& sliderMaximum) {
    FitBounds bounds;
    const auto count = static_cast<std::size_t>(std::clamp(parameterCount, 0, static_cast<int>(kMaxParameters)));
    for (std::size_t i = 0; i < count; ++i) {
        bounds.lower[i] = kLowestParameter;
        bounds.upper[i] = kHighestParameter;
    }
    sliderMaximum[kC0] = extremes.g2;
    bounds.lower[kC0] = 0.0;

    bounds.lower[kA1] = extremes.h1 * kFirstRangeFloor;
    sliderMaximum[kA1] = extremes.h2;
    if (bounds.upper[kA1] < extremes.h2) bounds.upper[kA1] = kRangeLiftFactor * extremes.h2;

    if (bounds.upper[kC0] < extremes.g1) bounds.upper[kC0] = kNuggetLiftFactor * extremes.g2;

    if (modelNumber == kDoubleSpherical || modelNumber == kDoubleExponential) {
        bounds.lower[kA2] = extremes.h1 * kSecondRangeFloor;
        if (bounds.upper[kA2] < extremes.h2) bounds.upper[kA2] = kRangeLiftFactor * extremes.h2;
        sliderMaximum[kC2] = 1.5 * extremes.g2;
        sliderMaximum[kA2] = 3.0 * extremes.h2;
    }
    if (modelNumber >= kStable && modelNumber <= kMatern) {
        sliderMaximum[kAlfa] = kHighestShape;
        bounds.upper[kAlfa] = kHighestShape;
    }
    return bounds;
}

}  // namespace kestro::workbench
