#include "platform/window/graphics_widget.hpp"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace kestro::window {

namespace {
// Fast enough to look live; between ticks the changes pile up into one rectangle.
constexpr int refreshMilliseconds = 33;
}

GraphicsWidget::GraphicsWidget(std::shared_ptr<GraphicsCanvas> canvas, QWidget* parent)
    : QWidget(parent), m_canvas(std::move(canvas)) {
    setFixedSize(m_canvas->size());
    setAttribute(Qt::WA_OpaquePaintEvent);
    QObject::connect(&m_refreshTimer, &QTimer::timeout, this, [this] { takeChanges(QRegion()); });
    m_refreshTimer.start(refreshMilliseconds);
}

QSize GraphicsWidget::sizeHint() const { return size(); }

void GraphicsWidget::setScale(double scale) {
    m_scale = std::clamp(scale, 0.0, 1.0);
    const QSize full = m_canvas->size();
    setFixedSize(std::max(1, static_cast<int>(std::lround(full.width() * m_scale))),
                 std::max(1, static_cast<int>(std::lround(full.height() * m_scale))));
    updateGeometry();
    update();
}

QRect GraphicsWidget::onScreen(const QRect& picturePart) const {
    if (m_scale == 1.0) return picturePart;
    // A smoothed picture's pixels reach a little into their neighbours.
    const QRectF scaled(picturePart.x() * m_scale, picturePart.y() * m_scale, picturePart.width() * m_scale,
                        picturePart.height() * m_scale);
    return scaled.toAlignedRect().adjusted(-1, -1, 1, 1) & rect();
}

void GraphicsWidget::takeChanges(const QRegion& painting) {
    const QRect copied = m_canvas->copyChangesInto(m_shown);
    if (copied.isEmpty()) return;
    // A paint's region need not be a rectangle: what lies outside it, even
    // inside its bounding rectangle, is not on the screen yet.
    const QRegion missing = QRegion(onScreen(copied)) - painting;
    if (!missing.isEmpty()) update(missing);
}

void GraphicsWidget::paintEvent(QPaintEvent* event) {
    // Taking the changes here too means a grab shows all drawn so far.
    takeChanges(event->region());
    QPainter painter(this);
    if (m_scale == 1.0) {
        for (const QRect& part : event->region()) painter.drawImage(part.topLeft(), m_shown, part);
        return;
    }
    // Smaller, the picture's one-pixel lines and its text stay in sight.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRegion(event->region());
    painter.fillRect(rect(), Qt::black);
    if (!m_shown.isNull()) painter.drawImage(QRectF(rect()), m_shown);
}

}  // namespace kestro::window
