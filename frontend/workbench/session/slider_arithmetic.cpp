/*
 * Converts a slider position to a parameter value and back, keeping no state of its own.
 */
#include "frontend/workbench/session/slider_arithmetic.hpp"

#include <cmath>

namespace kestro::workbench {

double sliderValue(double minimum, double maximum, int position) {
    return minimum + (maximum - minimum) * (static_cast<double>(position) / kSliderPositions);
}

std::optional<int> sliderPosition(double value, double origin, double maximum) {
    // Written as a negation so that a NaN limit is turned away as well.
    if (!(maximum > origin)) return std::nullopt;
    // Rounding down means a value can come back slightly smaller: 1 in a range of 0 to 3 gives
    // position 333, which sliderValue turns into 0.999.
    const double position = std::floor(kSliderPositions * ((value - origin) / (maximum - origin)));
    // Has to come before the cast, since converting a NaN or a number too large for int is
    // undefined.
    if (!(position >= 0.0 && position <= kSliderPositions)) return std::nullopt;
    return static_cast<int>(position);
}

}  // namespace kestro::workbench
