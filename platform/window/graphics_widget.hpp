#pragma once
// Shows a GraphicsCanvas, at its own size or smaller where the screen has
// less room. A timer takes what was drawn a few dozen times a second and
// repaints only that part, so a run that draws a million points costs the
// window at most one small repaint per tick.
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "platform/window/graphics_canvas.hpp"

namespace kestro::window {

class GraphicsWidget final : public QWidget {
public:
    explicit GraphicsWidget(std::shared_ptr<GraphicsCanvas> canvas, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    const std::shared_ptr<GraphicsCanvas>& canvas() const { return m_canvas; }
    // The picture shown at `scale` of its size (at most 1); the canvas
    // itself keeps its size.
    void setScale(double scale);
    double scale() const { return m_scale; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Brings m_shown up to date and asks for a repaint of what changed
    // outside `painting` (the part a paint under way already covers).
    void takeChanges(const QRegion& painting);
    // Where a part of the picture lies on the widget.
    QRect onScreen(const QRect& picturePart) const;

    std::shared_ptr<GraphicsCanvas> m_canvas;
    // What the window shows: every change copied here is also asked to be
    // repainted, so the screen always ends showing the canvas.
    QImage m_shown;
    QTimer m_refreshTimer;
    double m_scale = 1.0;
};

}  // namespace kestro::window
