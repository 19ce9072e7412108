/*
 * Paints a coloured map from a fixed sum of bell-shaped bumps, then draws the sample dots over it.
 * Both layers use unit-square coordinates with y pointing up, so each flips y to fit image rows,
 * which count downwards.
 */
#include "frontend/splash/splash_artwork.hpp"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace kestro::frontend {

namespace {

// The centre is (x, y). A negative height makes a hollow.
struct Bump {
    double x, y, height, width;
};

// A smooth field of a few bumps on the unit square, like a kriged surface.
constexpr std::array<Bump, 4> kBumps = {{
    {0.25, 0.30, 1.0, 0.20},
    {0.70, 0.65, 0.8, 0.25},
    {0.80, 0.20, -0.5, 0.15},
    {0.35, 0.80, 0.4, 0.18},
}};

// Sample positions drawn over the map, on the unit square.
constexpr std::array<std::array<double, 2>, 12> kSamples = {{
    {0.10, 0.15}, {0.30, 0.25}, {0.55, 0.10}, {0.85, 0.30}, {0.20, 0.55}, {0.45, 0.45},
    {0.70, 0.55}, {0.90, 0.75}, {0.15, 0.85}, {0.40, 0.75}, {0.60, 0.90}, {0.75, 0.40},
}};

double field(double x, double y) {
    double value = 0.0;
    for (const Bump& bump : kBumps) {
        const double dx = x - bump.x;
        const double dy = y - bump.y;
        // A bump adds its full height at its centre and about 37 percent of it at a distance of
        // `width`.
        value += bump.height * std::exp(-(dx * dx + dy * dy) / (bump.width * bump.width));
    }
    return value;
}

// Blue through green to yellow and red, in eight bands.
QColor bandColour(double value) {
    static const std::array<QColor, 8> bands = {
        QColor(43, 60, 160), QColor(40, 110, 200), QColor(60, 170, 190), QColor(90, 190, 110),
        QColor(180, 210, 80), QColor(240, 200, 60), QColor(240, 130, 50), QColor(200, 50, 40)};
    // Values from -0.5 to 1.1 spread over positions 0 to 8: 0.3 gives 0.8 / 1.6 * 8 = 4, the fifth
    // band. The clamp to 7 keeps 1.1 and above inside the array.
    const double position = (value + 0.5) / 1.6 * static_cast<double>(bands.size());
    const double clamped = std::clamp(position, 0.0, static_cast<double>(bands.size() - 1));
    return bands[static_cast<std::size_t>(clamped)];
}

}  // namespace

QImage splashArtwork(QSize size) {
    // The new image's pixels are uninitialised; the loops below set each one.
    QImage image(size, QImage::Format_RGB32);
    const double width = size.width();
    const double height = size.height();
    for (int row = 0; row < size.height(); ++row)
        for (int column = 0; column < size.width(); ++column)
            image.setPixelColor(column, row, bandColour(field(column / width, 1.0 - row / height)));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(Qt::white);
    for (const auto& sample : kSamples)
        painter.drawEllipse(QPointF(sample[0] * width, (1.0 - sample[1]) * height), 3.0, 3.0);
    return image;
}

}  // namespace kestro::frontend
