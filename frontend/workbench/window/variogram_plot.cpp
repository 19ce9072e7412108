/*
 * Paints a scene into an image once and afterwards only copies that image to the screen. A new
 * scene or a new size makes the image again, so scene, image and widget size stay in step. The
 * plot turns pointer positions back into data values with a mapping from the same scene and image
 * size, and the legend follows the same pattern with a scene that may be absent.
 */
#include "frontend/workbench/window/variogram_plot.hpp"

#include <QMouseEvent>
#include <QPainter>

#include "frontend/workbench/window/plot_mapping.hpp"
#include "frontend/workbench/window/plot_painter.hpp"

namespace kestro::workbench {
namespace {

// In text lines, so the picture grows with the font.
constexpr int kPlotWidthInLines = 36;
constexpr int kPlotHeightInLines = 22;
constexpr int kSmallestPlotInLines = 12;
constexpr int kLegendHeightInLines = 1;

}  // namespace

VariogramPlot::VariogramPlot(QWidget* parent) : frontend::DescribedPicture(parent) {
    setObjectName(QStringLiteral("Picture1"));
    setAccessibleName(QStringLiteral("Variogram plot"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Qt no longer clears the background, so the image has to cover the whole widget; repainting
    // it on resize keeps that true.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The read-out follows the pointer with and without a button down.
    setMouseTracking(true);
    // Gives the first paint event a picture even when no scene has been set.
    repaintImage();
    describe(QString::fromStdString(m_scene.description));
}

void VariogramPlot::setScene(const PlotScene& scene) {
    m_scene = scene;
    repaintImage();
    update();
    describe(QString::fromStdString(m_scene.description));
}

void VariogramPlot::repaintImage() { m_image = paintPlot(m_scene, size(), font()); }

void VariogramPlot::setCrossHair(bool on) {
    m_crossHair = on;
    if (on) setCursor(Qt::CrossCursor);
    else unsetCursor();
}

QSize VariogramPlot::sizeHint() const {
    const int line = fontMetrics().height();
    // With a text line of 16 pixels this is 576 by 352.
    return {kPlotWidthInLines * line, kPlotHeightInLines * line};
}

QSize VariogramPlot::minimumSizeHint() const {
    const int line = fontMetrics().height();
    // Multiplied before the whole-number division: 12 * 16 * 2 / 3 = 128 pixels high.
    return {kSmallestPlotInLines * line, kSmallestPlotInLines * line * 2 / 3};
}

void VariogramPlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

void VariogramPlot::resizeEvent(QResizeEvent*) { repaintImage(); }

void VariogramPlot::mousePressEvent(QMouseEvent*) {
    if (m_crossHair) setCursor(Qt::CrossCursor);
}

void VariogramPlot::mouseMoveEvent(QMouseEvent* event) {
    if (!m_crossHair) return;
    const std::optional<PlotMapping> mapping = PlotMapping::of(m_scene, m_image.size());
    // A scene without a mapping has no coordinates to report, so the move is dropped.
    if (!mapping) return;
    const QPointF at = mapping->toData(event->position());
    emit pointerMoved(at.x(), at.y());
}

void VariogramPlot::mouseReleaseEvent(QMouseEvent*) {
    if (m_crossHair) emit buttonReleased();
}

PairLegend::PairLegend(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("legend"));
    setAccessibleName(QStringLiteral("Number of pairs legend"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_OpaquePaintEvent);
    repaintImage();
}

void PairLegend::setScene(const PlotScene& scene) {
    m_scene = scene;
    repaintImage();
    update();
}

void PairLegend::clear() {
    m_scene.reset();
    repaintImage();
    update();
}

void PairLegend::repaintImage() {
    if (m_scene) {
        m_image = paintLegend(*m_scene, size());
        return;
    }
    // At least one pixel each way, because an image of no size would be null.
    m_image = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_image.fill(Qt::white);
}

QSize PairLegend::sizeHint() const {
    return {kPlotWidthInLines * fontMetrics().height() / 2, kLegendHeightInLines * fontMetrics().height()};
}

void PairLegend::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

void PairLegend::resizeEvent(QResizeEvent*) { repaintImage(); }

}  // namespace kestro::workbench
