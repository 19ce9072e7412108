#include "window/graphics_widget.hpp"

#include <QPaintEvent>
#include <QPainter>

namespace kestro::window {

namespace {
constexpr int refreshMilliseconds = 33;
}

GraphicsWidget::GraphicsWidget(std::shared_ptr<GraphicsCanvas> canvas, QWidget* parent)
    : QWidget(parent), m_canvas(std::move(canvas)) {
    setFixedSize(m_canvas->size());
    setAttribute(Qt::WA_OpaquePaintEvent);
    QObject::connect(&m_refreshTimer, &QTimer::timeout, this, [this] {
        if (m_canvas->hasChanges()) update();
    });
    m_refreshTimer.start(refreshMilliseconds);
}

QSize GraphicsWidget::sizeHint() const { return m_canvas->size(); }

void GraphicsWidget::paintEvent(QPaintEvent* event) {
    // Taking the changes here, not in the timer, means a grab shows all drawn so far.
    const QRect copied = m_canvas->copyChangesInto(m_shown);
    if (!event->rect().contains(copied)) update(copied);
    QPainter painter(this);
    painter.drawImage(event->rect().topLeft(), m_shown, event->rect());
}

}  // namespace kestro::window
