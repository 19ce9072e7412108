#include "platform/window/palette.hpp"

#include <array>

namespace kestro::window {

namespace {
struct Rgb {
    int red, green, blue;
};
// 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey,
// 8 dark grey, 9 light blue, 10 light green, 11 light cyan, 12 light red,
// 13 light magenta, 14 yellow, 15 bright white.
constexpr std::array<Rgb, paletteSize> standardPalette{{
    {0, 0, 0}, {0, 0, 170}, {0, 170, 0}, {0, 170, 170},
    {170, 0, 0}, {170, 0, 170}, {170, 85, 0}, {170, 170, 170},
    {85, 85, 85}, {85, 85, 255}, {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
}};
}  // namespace

QColor paletteColour(int index) {
    const int wrapped = ((index % paletteSize) + paletteSize) % paletteSize;
    const Rgb& rgb = standardPalette[static_cast<std::size_t>(wrapped)];
    return QColor(rgb.red, rgb.green, rgb.blue);
}

QColor toQColor(const ui::Colour& colour) {
    if (colour.isPalette) return paletteColour(colour.index);
    return QColor(static_cast<int>((colour.rgbValue >> 16) & 0xFFu),
                  static_cast<int>((colour.rgbValue >> 8) & 0xFFu),
                  static_cast<int>(colour.rgbValue & 0xFFu));
}

}  // namespace kestro::window
