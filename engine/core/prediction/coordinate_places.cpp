/*
 * Judges whether rounding to 32-bit reals shifts coordinates too far, by setting half the gap
 * between neighbouring reals against a share of the points' mean spacing.
 */
#include "engine/core/prediction/coordinate_places.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestro::engine {

double realGap(double reach) {
    const float held = static_cast<float>(std::fabs(reach));
    const float above = std::nextafter(held, std::numeric_limits<float>::infinity());
    return static_cast<double>(above) - static_cast<double>(held);
}

double meanSpacing(const Rectangle& box, std::int64_t points) {
    if (points < 2) return 0.0;
    const double width = static_cast<double>(box.xHigh) - static_cast<double>(box.xLow);
    const double height = static_cast<double>(box.yHigh) - static_cast<double>(box.yLow);
    // Written as a negated test so that a width or height that is not a number gives 0 too, like
    // an inverted box.
    if (!(width >= 0.0 && height >= 0.0)) return 0.0;
    const double area = width * height;
    if (area > 0.0) return std::sqrt(area / static_cast<double>(points));
    return std::max(width, height) / static_cast<double>(points - 1);
}

bool keepsPlace(double reach, double spacing) {
    if (!(reach >= 0.0) || !(spacing > 0.0)) return true;  // nothing placed, or no spacing to keep
    // At a reach of 10000 the gap is about 0.00098, so the spacing must be at least about 0.049.
    return realGap(reach) / 2.0 <= kPlaceTolerance * spacing;
}

}  // namespace kestro::engine
