/*
 * Paints a plot scene and its colour legend into two separate images. For the plot, one mapping
 * turns data coordinates into pixels for every element, and elements with a point it cannot place
 * are skipped. Later layers cover earlier ones: axes, ticks, labels, discs, and the curve on top.
 * The label font is settled before any label is drawn, because the labels take their height from
 * the painter's font.
 */
#include "frontend/workbench/window/plot_painter.hpp"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

#include "frontend/workbench/plot/plot_scene.hpp"
#include "frontend/workbench/window/plot_mapping.hpp"

namespace kestro::workbench {
namespace {

// The labels shrink no further than this in a short picture; below it a
// label's foot is cut instead.
constexpr int kSmallestLabelPixels = 7;

QColor colourOf(const RgbColour& colour) { return QColor(colour.red, colour.green, colour.blue); }

void drawLines(QPainter& painter, const PlotMapping& mapping, const std::vector<PlotLine>& lines) {
    for (const PlotLine& line : lines) {
        const auto from = mapping.toPixel(line.from.x, line.from.y);
        const auto to = mapping.toPixel(line.to.x, line.to.y);
        if (from && to) painter.drawLine(*from, *to);
    }
}

// A label's point is the top left corner of its text, but drawText expects the baseline, hence the
// added ascent.
void drawLabels(QPainter& painter, const PlotMapping& mapping, const std::vector<PlotLabel>& labels) {
    const QFontMetrics metrics = painter.fontMetrics();
    for (const PlotLabel& label : labels) {
        const auto at = mapping.toPixel(label.at.x, label.at.y);
        if (!at) continue;
        const QString text = QString::fromStdString(label.text);
        painter.drawText(QPointF(at->x(), at->y() + metrics.ascent()), text);
    }
}

// The radius is in distance units and is scaled by the horizontal factor in both directions, so a
// disc stays round although the axes scale differently: radius 0.2 at 50 pixels per unit gives 10
// pixels each way.
void drawDiscs(QPainter& painter, const PlotMapping& mapping, const std::vector<PlotDisc>& discs) {
    for (const PlotDisc& disc : discs) {
        const auto centre = mapping.toPixel(disc.centre.x, disc.centre.y);
        if (!centre) continue;
        const double radius = static_cast<float>(disc.radius) * mapping.pixelsPerDistance();
        const QColor colour = colourOf(disc.colour);
        painter.setPen(colour);
        painter.setBrush(colour);
        painter.drawEllipse(*centre, radius, radius);
        // The black outline goes over the fill, which keeps overlapping discs of one colour apart.
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(*centre, radius, radius);
    }
}

// A segment with an end the picture cannot hold is left out.
void drawCurve(QPainter& painter, const PlotMapping& mapping, const std::vector<PlotPoint>& curve) {
    painter.setPen(QPen(QColor(0, 0, 255), 1.5));
    // Starting at 1 means that an empty curve or a single point draws nothing.
    for (std::size_t k = 1; k < curve.size(); ++k) {
        const auto from = mapping.toPixel(curve[k - 1].x, curve[k - 1].y);
        const auto to = mapping.toPixel(curve[k].x, curve[k].y);
        if (from && to) painter.drawLine(*from, *to);
    }
}

}  // namespace

// Shrinks the font when the lowest label would run over the image's foot. The room is the smallest
// distance from a label's top to that foot, counting just labels that start inside the picture;
// with none it stays infinite and the font is returned unchanged.
QFont plotLabelFont(const PlotScene& scene, const QImage& image, const QFont& font) {
    const std::optional<PlotMapping> mapping = PlotMapping::of(scene, image.size());
    if (!mapping) return font;
    double room = std::numeric_limits<double>::infinity();
    for (const PlotLabel& label : scene.labels) {
        const auto at = mapping->toPixel(label.at.x, label.at.y);
        if (at && at->y() >= 0.0 && at->y() < image.height()) room = std::min(room, image.height() - at->y());
    }
    const double ascent = QFontMetricsF(font, &image).ascent();
    if (!(room < ascent)) return font;
    // The ascent grows in proportion to the pixel size: measure it once.
    QFont fitted = font;
    // If the probe's ascent is 90, a pixel of font size takes 0.9 of height: a room of 11 gives 12
    // pixels, while a room of 4 would give 4 and is raised to the smallest size.
    constexpr int kProbePixels = 100;
    fitted.setPixelSize(kProbePixels);
    const double ascentPerPixel = QFontMetricsF(fitted, &image).ascent() / kProbePixels;
    fitted.setPixelSize(std::max(kSmallestLabelPixels, static_cast<int>(std::floor(room / ascentPerPixel))));
    return fitted;
}

// An empty size is widened to one pixel, since a painter cannot work on a null image. A scene that
// has no mapping yields a plain white picture.
QImage paintPlot(const PlotScene& scene, QSize size, const QFont& font) {
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    const std::optional<PlotMapping> mapping = PlotMapping::of(scene, image.size());
    if (!mapping) return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(plotLabelFont(scene, image, font));
    painter.setPen(Qt::black);
    drawLines(painter, *mapping, scene.axes);
    drawLines(painter, *mapping, scene.ticks);
    drawLabels(painter, *mapping, scene.labels);
    drawDiscs(painter, *mapping, scene.discs);
    drawCurve(painter, *mapping, scene.curve);
    return image;
}

QImage paintLegend(const PlotScene& scene, QSize size) {
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Box i spans i..i+1 of a strip that runs from 1 to 255.
    const double unit = image.width() / static_cast<double>(kPairColourCount - 1);
    // Box 1 starts at the left edge and the last box at the right edge, because the width is
    // divided by one less than the number of colours. The legend array counts from 0, hence i - 1.
    for (int i = 1; i <= kPairColourCount; ++i) {
        const QRectF box((i - 1) * unit, 0, unit, image.height());
        // Half a pixel of overlap closes the seams that fractional box widths could leave; the
        // next box paints over it.
        painter.fillRect(box.adjusted(0, 0, 0.5, 0), colourOf(scene.legend[static_cast<std::size_t>(i - 1)]));
    }
    return image;
}

}  // namespace kestro::workbench
