#pragma once
// The one transform of the variogram picture: data coordinates (distance
// across, semivariance upward) onto the pixels of an image of a given size,
// and back for the cross-hair. Coordinates pass through single precision on
// their way, as the picture takes them.
#include <optional>

#include <QPointF>
#include <QSize>
#include <QTransform>

namespace kestro::workbench {

struct PlotScene;

class PlotMapping {
public:
    // The scene's window onto the data fills `size`; no mapping when the
    // scene has no axes or the image no pixels.
    static std::optional<PlotMapping> of(const PlotScene& scene, QSize size);

    // Nothing for a point that single precision cannot hold.
    std::optional<QPointF> toPixel(double x, double y) const;
    QPointF toData(QPointF pixel) const;
    // Pixels per distance unit, for the discs' radius.
    double pixelsPerDistance() const { return m_toPixel.m11(); }

private:
    explicit PlotMapping(const QTransform& toPixel);
    QTransform m_toPixel;
    QTransform m_toData;
};

}  // namespace kestro::workbench
