#pragma once
// Shows a GraphicsCanvas, copying what was drawn a few dozen times a second.
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "window/graphics_canvas.hpp"

namespace kestro::window {

class GraphicsWidget final : public QWidget {
public:
    explicit GraphicsWidget(std::shared_ptr<GraphicsCanvas> canvas, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<GraphicsCanvas> m_canvas;
    QImage m_shown;
    QTimer m_refreshTimer;
};

}  // namespace kestro::window
