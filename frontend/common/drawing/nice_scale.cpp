#include "frontend/common/drawing/nice_scale.hpp"

#include <array>
#include <cmath>

namespace kestro::frontend {
namespace {

// The step's mantissas, held in 32 bits as the scale has always used them
// (1.2 and 1.6 are therefore a little above their decimal values).
constexpr std::array<float, 11> kStepMantissas{1.0f, 1.2f, 1.6f, 2.0f, 2.5f, 3.0f,
                                               4.0f, 5.0f, 6.0f, 8.0f, 10.0f};
// A range narrower than this fraction of its largest value is one value.
constexpr double kSingleValueWidth = 5e-6;
// Slack of the mantissa look-up and of the first tick's rounding, so that
// a range already on round numbers keeps them.
constexpr double kRoundingSlack = 1e-4;

// Nearest whole number, halves to the even neighbour, whatever the rounding mode.
double roundHalfEven(double value) {
    const double rounded = std::round(value);
    if (std::fabs(value - std::trunc(value)) == 0.5) return 2.0 * std::round(value / 2.0);
    return rounded;
}

}  // namespace

std::optional<NiceScale> niceScale(double minimum, double maximum, int tickCount) {
    if (tickCount <= 1 || !(maximum >= minimum)) return std::nullopt;
    if (!std::isfinite(minimum) || !std::isfinite(maximum)) return std::nullopt;
    double lo = minimum;
    double hi = maximum;

    const double magnitude = hi == 0.0 ? 1.0 : std::fabs(hi);
    if (!((hi - lo) / magnitude > kSingleValueWidth)) {
        if (hi < 0.0) {
            hi = 0.0;
        } else if (hi == 0.0) {
            hi = 1.0;
        } else {
            lo = 0.0;
        }
    }

    const double intervals = tickCount - 1;
    const double raw = (hi - lo) / intervals;
    // A span beyond the doubles, or one that underflows to 0, has no mantissa.
    if (!std::isfinite(raw) || !(raw > 0.0)) return std::nullopt;
    double mantissa = raw;
    while (mantissa < 1.0) mantissa *= 10.0;
    while (mantissa >= 10.0) mantissa /= 10.0;
    double chosen = kStepMantissas.back();
    for (float entry : kStepMantissas) {
        if (mantissa - kRoundingSlack <= entry) {
            chosen = entry;
            break;
        }
    }

    const double step = chosen * raw / mantissa;
    const double span = static_cast<float>(intervals * step);
    // The first tick's index stays a double: no integer type can overflow.
    const double position = ((hi + lo - span) / step + 1.0) * 0.5;
    double firstTick = roundHalfEven(position - kRoundingSlack);
    if (position < 0.0) firstTick -= 1.0;

    NiceScale scale;
    scale.step = step;
    scale.minimum = firstTick * step;
    if (lo >= 0.0 && span >= hi) scale.minimum = 0.0;
    scale.maximum = scale.minimum + span;
    if (span >= -lo && hi <= 0.0) {
        scale.maximum = 0.0;
        scale.minimum = -span;
    }
    if (!std::isfinite(scale.minimum) || !std::isfinite(scale.maximum) || !std::isfinite(step))
        return std::nullopt;
    return scale;
}

}  // namespace kestro::frontend
