/*
 * Shows the map and legend images and keeps their pixel sizes in step with the widgets. A resize
 * repaints the stored image at the new size, and a paint event only copies that image to the
 * screen.
 */
#include "frontend/results/viewer/map_pictures.hpp"

#include <QPainter>
#include <QResizeEvent>

namespace kestro::frontend {

namespace {

// Sizes in multiples of the font's height, so the maps grow with the text.
constexpr int kMapSideInLines = 22;
constexpr int kSmallestMapSideInLines = 10;
constexpr int kLegendHeightInLines = 1;

// Images are sized in device pixels to stay sharp on scaled screens: a 200 by 100 widget at ratio
// 2 gets a 400 by 200 image.
QSize devicePixels(const QWidget& widget) { return widget.size() * widget.devicePixelRatio(); }

}  // namespace

MapPicture::MapPicture(QWidget* parent) : DescribedPicture(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Qt no longer clears the background before painting, so paintEvent must cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize MapPicture::sizeHint() const {
    const int side = fontMetrics().height() * kMapSideInLines;
    return {side, side};
}

QSize MapPicture::minimumSizeHint() const {
    const int side = fontMetrics().height() * kSmallestMapSideInLines;
    return {side, side};
}

void MapPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The target is in widget units and the image in device pixels, so drawing into rect() scales
    // one to the other.
    painter.drawImage(rect(), m_canvas.image());
}

void MapPicture::resizeEvent(QResizeEvent* event) {
    m_canvas.resize(devicePixels(*this));
    QWidget::resizeEvent(event);
}

LegendStrip::LegendStrip(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LegendStrip::setColours(const ColourTable& colours) {
    m_colours = colours;
    // Must be set before repaintImage, which otherwise fills the strip with white.
    m_haveColours = true;
    repaintImage();
    update();
}

QSize LegendStrip::sizeHint() const {
    // Half the map's preferred width, 11 font heights.
    return {fontMetrics().height() * kMapSideInLines / 2, fontMetrics().height() * kLegendHeightInLines};
}

void LegendStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(rect(), m_image);
}

void LegendStrip::resizeEvent(QResizeEvent* event) {
    repaintImage();
    QWidget::resizeEvent(event);
}

void LegendStrip::repaintImage() {
    if (!m_haveColours) {
        m_image = QImage(devicePixels(*this), QImage::Format_RGB32);
        m_image.fill(Qt::white);
        return;
    }
    m_image = legendImage(devicePixels(*this), m_colours);
}

}  // namespace kestro::frontend
