#include "frontend/results/output/drawing_limits.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "frontend/common/drawing/nice_scale.hpp"

namespace kestro::frontend {

namespace {

// A tenth of the range is taken off each end: the colours spread over the
// bulk of the values, and the few beyond take the end colours.
constexpr double kNarrowingShare = 0.1;

// The scale's values are 32-bit, as its step table is, and kept as a 32-bit
// number prints (7 significant digits): 1.32, not 1.32000005245209.
constexpr int kSingleDigits = 7;

double asSinglePrecision(double value) {
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return value;
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value),
                                       std::chars_format::general, kSingleDigits);
    double back = value;
    std::from_chars(buffer, written.ptr, back);
    return back;
}

void roundScale(double low, double high, double& scaleMin, double& scaleMax) {
    const std::optional<NiceScale> scale = niceScale(low, high, kLegendTicks);
    if (!scale) return;
    scaleMin = asSinglePrecision(scale->minimum);
    scaleMax = asSinglePrecision(scale->maximum);
}

}  // namespace

DrawingLimits limitsFromRanges(const MapRanges& ranges, const DrawingLimits& previous) {
    DrawingLimits limits = previous;
    const Extremes& p = ranges.prediction;
    const Extremes& e = ranges.error;
    const double predictionShare = kNarrowingShare * (p.maximum - p.minimum);
    const double errorShare = kNarrowingShare * (e.maximum - e.minimum);
    double errorLow = e.minimum + errorShare;
    if (errorLow < 0) errorLow = 0;
    roundScale(p.minimum + predictionShare, p.maximum - predictionShare, limits.dmin, limits.dmax);
    roundScale(errorLow, e.maximum - errorShare, limits.vmin, limits.vmax);
    limits.xmin = ranges.x.minimum;
    limits.xmax = ranges.x.maximum;
    limits.ymin = ranges.y.minimum;
    limits.ymax = ranges.y.maximum;
    return limits;
}

std::optional<std::string> typedLimitsError(const DrawingLimits& l) {
    for (double value : {l.dmin, l.dmax, l.vmin, l.vmax, l.xmin, l.xmax, l.ymin, l.ymax})
        if (!std::isfinite(value)) return "Error, a limit is too large to draw with";
    if (l.dmin >= l.dmax || l.vmin >= l.vmax || l.xmin >= l.xmax || l.ymin >= l.ymax)
        return "Error, Min must be < Max";
    // The extents themselves must be finite for the map window.
    if (!std::isfinite(l.dmax - l.dmin) || !std::isfinite(l.vmax - l.vmin) || !std::isfinite(l.xmax - l.xmin) ||
        !std::isfinite(l.ymax - l.ymin))
        return "Error, a limit is too large to draw with";
    return std::nullopt;
}

}  // namespace kestro::frontend
