#pragma once
// The eight values a map drawing paints with: the prediction and standard-
// error colour scales and the x and y extents.
#include <optional>
#include <string>

#include "frontend/results/output/map_ranges.hpp"

namespace kestro::frontend {

struct DrawingLimits {
    // Scales start as 0 to 1, so a drawing whose scale cannot be rounded
    // still has one.
    double dmin = 0, dmax = 1;  // prediction colour scale
    double vmin = 0, vmax = 1;  // standard-error colour scale
    double xmin = 0, xmax = 1;
    double ymin = 0, ymax = 1;

    bool operator==(const DrawingLimits&) const = default;
};

// Tick marks of the colour scales (ten intervals).
inline constexpr int kLegendTicks = 11;

// The limits of a drawing from a file: each colour range narrowed by a tenth
// of its extent at both ends (a standard-error minimum below 0 then becomes
// 0), rounded with niceScale and kept to 7 significant digits; a range it
// refuses keeps `previous`'s scale.
// The x and y extents as found.
DrawingLimits limitsFromRanges(const MapRanges& ranges, const DrawingLimits& previous);

// The check of limits the user typed: "Error, Min must be < Max" when a
// minimum is not below its maximum, a message of its own when a value is too
// large to draw with; nothing when they can be drawn.
std::optional<std::string> typedLimitsError(const DrawingLimits& limits);

}  // namespace kestro::frontend
