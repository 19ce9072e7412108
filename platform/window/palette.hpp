#pragma once
// The 16-colour palette of the graphics window and the mapping of the
// interface's colours to Qt's.
#include <QColor>

#include "platform/ui/ui.hpp"

namespace kestro::window {

inline constexpr int paletteSize = 16;

// Palette index 0..15 (other indices wrap, as on a 16-colour display).
QColor paletteColour(int index);
QColor toQColor(const ui::Colour& colour);

}  // namespace kestro::window
