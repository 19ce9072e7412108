#include "window/graphics_widget.hpp"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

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

QSize GraphicsWidget::sizeHint() const { return m_canvas->size(); }

void GraphicsWidget::takeChanges(const QRegion& painting) {
    const QRect copied = m_canvas->copyChangesInto(m_shown);
    if (copied.isEmpty()) return;
    // A paint's region need not be a rectangle: what lies outside it, even
    // inside its bounding rectangle, is not on the screen yet.
    const QRegion missing = QRegion(copied) - painting;
    if (!missing.isEmpty()) update(missing);
}

void GraphicsWidget::paintEvent(QPaintEvent* event) {
    // Taking the changes here too means a grab shows all drawn so far.
    takeChanges(event->region());
    QPainter painter(this);
    for (const QRect& part : event->region()) painter.drawImage(part.topLeft(), m_shown, part);
}

}  // namespace kestro::window
