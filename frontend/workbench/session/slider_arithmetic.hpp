#pragma once
// A parameter row's slider: positions 0..1000 span the row's minimum to its
// maximum.
#include <optional>

namespace kestro::workbench {

inline constexpr int kSliderPositions = 1000;

// The value at `position`: minimum + (maximum - minimum) x position / 1000.
double sliderValue(double minimum, double maximum, int position);

// The position of `value` counted from `origin` up to `maximum`: the whole
// part of 1000 (value - origin) / (maximum - origin). Nothing when the
// maximum is not above the origin or the position falls outside 0..1000,
// so the slider stays where it is.
std::optional<int> sliderPosition(double value, double origin, double maximum);

}  // namespace kestro::workbench
