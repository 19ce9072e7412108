#include "frontend/results/viewer/map_canvas.hpp"

#include <algorithm>
#include <cmath>

#include <QPainter>

namespace kestro::frontend {

namespace {

QRgb rgbOf(const Rgb& colour) { return qRgb(colour.red, colour.green, colour.blue); }

// Square edges on whole pixels, at least one pixel wide, so that neighbouring
// squares neither overlap nor leave gaps and the smallest still shows.
QRect onPixels(const QRectF& area) {
    const int left = static_cast<int>(std::lround(area.left()));
    const int top = static_cast<int>(std::lround(area.top()));
    const int right = std::max(left + 1, static_cast<int>(std::lround(area.right())));
    const int bottom = std::max(top + 1, static_cast<int>(std::lround(area.bottom())));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// The pixels of the box between two corners in data coordinates. Each edge is
// mapped from its own coordinate (not as corner plus width), so that where
// one square ends exactly where the next begins both get the same pixel edge,
// also when that edge falls on half a pixel.
QRectF mappedBox(const QTransform& transform, QPointF corner, QPointF opposite) {
    return QRectF(transform.map(corner), transform.map(opposite)).normalized();
}

// The largest pixel position a square may start at: a square far outside
// the picture is not painted, and no conversion of it can overflow.
constexpr double kFarOutside = 1e6;

bool nearThePicture(const QRectF& area) {
    return std::fabs(area.left()) < kFarOutside && std::fabs(area.top()) < kFarOutside &&
           area.width() < kFarOutside && area.height() < kFarOutside;
}

// A lattice cell's side in whole pixels: rounded up, so that from one
// column's rounded pixel edge the cell reaches the next column's.
int wholePixelsUp(double pixels) { return std::max(1, static_cast<int>(std::ceil(pixels))); }

}  // namespace

void MapCanvas::start(const MapWindow& window, const ColourTable& colours, double side) {
    m_window = window;
    m_side = side;
    m_lattice.reset();
    m_colours[kNoEstimateCell] = kNoEstimateColour;
    for (int index = 1; index <= kColourCount; ++index) m_colours[static_cast<std::size_t>(index)] = rgbOf(colours[index]);
    m_cells.clear();
    clear();
}

void MapCanvas::setLattice(std::optional<LatticeSteps> steps) {
    m_lattice = steps;
    if (m_image.isNull()) return;
    clear();
    paintFrom(0);
}

void MapCanvas::add(double x, double y, int index) {
    m_cells.push_back({x, y, std::clamp(index, kNoEstimateCell, kColourCount)});
}

void MapCanvas::flush() { paintFrom(m_painted); }

void MapCanvas::resize(QSize pixels) {
    if (pixels == m_image.size()) return;
    m_image = QImage(pixels, QImage::Format_RGB32);
    clear();
    paintFrom(0);
}

void MapCanvas::clear() {
    m_image.fill(Qt::white);
    m_painted = 0;
    const double square = std::min(m_image.width(), m_image.height());
    const double scale = square / m_window.width();
    // Left edge to the square's left, top edge to its top, y turned upward.
    m_transform = QTransform::fromTranslate((m_image.width() - square) / 2, (m_image.height() - square) / 2);
    m_transform.scale(scale, -scale);
    m_transform.translate(-m_window.left, -m_window.top);
}

void MapCanvas::paintFrom(std::size_t first) {
    if (m_image.isNull()) {
        m_painted = m_cells.size();
        return;
    }
    QPainter painter(&m_image);
    for (std::size_t i = first; i < m_cells.size(); ++i) {
        const Cell& cell = m_cells[i];
        const QRect pixels = cellPixels(cell.x, cell.y);
        if (!pixels.isEmpty()) painter.fillRect(pixels, QColor::fromRgb(m_colours[static_cast<std::size_t>(cell.index)]));
    }
    m_painted = m_cells.size();
}

QRect MapCanvas::cellPixels(double x, double y) const {
    if (!m_lattice) {
        const QRectF area = mappedBox(m_transform, {x, y}, {x + m_side, y + m_side});
        return nearThePicture(area) ? onPixels(area) : QRect();
    }
    // The transform scales x and y alike, y turned upward.
    const double scale = m_transform.m11();
    const QPointF corner = m_transform.map(QPointF(x, y));
    const QRectF area(corner.x(), corner.y() - m_lattice->y * scale, m_lattice->x * scale, m_lattice->y * scale);
    if (!nearThePicture(area)) return {};
    const int left = static_cast<int>(std::floor(corner.x() + 0.5));
    const int below = static_cast<int>(std::floor(corner.y() + 0.5));
    const int height = wholePixelsUp(area.height());
    return QRect(left, below - height, wholePixelsUp(area.width()), height);
}

QImage legendImage(QSize pixels, const ColourTable& colours) {
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (pixels.isEmpty()) return image;
    // (1, 1) at the top left, (255, 0) at the bottom right.
    QTransform transform = QTransform::fromScale(pixels.width() / 254.0, -pixels.height());
    transform.translate(-1, -1);
    QPainter painter(&image);
    for (int index = 1; index <= kColourCount; ++index) {
        const QRectF box = mappedBox(transform, {double(index), 0}, {double(index + 1), 1});
        painter.fillRect(onPixels(box), QColor::fromRgb(rgbOf(colours[index])));
    }
    return image;
}

}  // namespace kestro::frontend
