#include "engine/core/plots/plot_colours.hpp"

#include <algorithm>
#include <cstdlib>

namespace kestro::engine {

namespace {
// 255 clamp(f(t)) for f linear in t = i/255 is a whole number here, so the
// ramp is worked in whole numbers and no rounding can move a channel by one.
std::uint8_t fullMinus(int scaled) { return static_cast<std::uint8_t>(255 - std::clamp(scaled, 0, 255)); }
}  // namespace

RampColour rampColour(int i) {
    // 255 x 4 (t - 0.25), 255 x (4 |t - 0.5| - 1) and 255 x 4 (0.75 - t).
    return {fullMinus(4 * i - 255), fullMinus(std::abs(4 * i - 510) - 255), fullMinus(765 - 4 * i)};
}

ColourRamp buildColourRamp() {
    ColourRamp ramp;
    for (int i = 1; i <= kRampSize; ++i) {
        const RampColour colour = rampColour(i);
        ramp[static_cast<std::size_t>(i - 1)] = ui::Colour::rgb(colour.red, colour.green, colour.blue);
    }
    return ramp;
}

}  // namespace kestro::engine
