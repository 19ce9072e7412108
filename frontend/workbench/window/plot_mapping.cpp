/*
 * Scales the scene's data window to the image and keeps the inverse beside it, so that drawing and
 * reading back a position use the same transform.
 */
#include "frontend/workbench/window/plot_mapping.hpp"

#include <cmath>

#include "frontend/workbench/plot/plot_scene.hpp"

namespace kestro::workbench {

PlotMapping::PlotMapping(const QTransform& toPixel) : m_toPixel(toPixel), m_toData(toPixel.inverted()) {}

std::optional<PlotMapping> PlotMapping::of(const PlotScene& scene, QSize size) {
    const double width = scene.right - scene.left, height = scene.top - scene.bottom;
    // Written as negated comparisons so that a NaN extent is refused along with zero and negative
    // ones; none of these would give a transform that can be inverted.
    if (!scene.hasAxes || size.isEmpty() || !(width > 0.0) || !(height > 0.0)) return std::nullopt;
    // With bottom 0, top 4 and 200 pixel rows, sy is 50: y = 4 lands on row 0 and y = 0 on row
    // 200.
    const double sx = size.width() / width, sy = size.height() / height;
    // y upward: the top of the window is pixel row 0.
    return PlotMapping(QTransform(sx, 0, 0, -sy, -scene.left * sx, scene.top * sy));
}

std::optional<QPointF> PlotMapping::toPixel(double x, double y) const {
    const float singleX = static_cast<float>(x), singleY = static_cast<float>(y);
    if (!std::isfinite(singleX) || !std::isfinite(singleY)) return std::nullopt;
    const QPointF pixel = m_toPixel.map(QPointF(singleX, singleY));
    // Finite coordinates can still overflow when a tiny data window makes the scale huge.
    if (!std::isfinite(pixel.x()) || !std::isfinite(pixel.y())) return std::nullopt;
    return pixel;
}

QPointF PlotMapping::toData(QPointF pixel) const { return m_toData.map(pixel); }

}  // namespace kestro::workbench
