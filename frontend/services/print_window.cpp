/*
 * Grabs the window as a pixmap and draws it from the origin of the printer's paintable area.
 */
#include "services/print_window.hpp"

#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QWidget>

namespace kestro::frontend {

bool printWindow(QWidget* window, QPrinter& printer) {
    const QPixmap picture = window->grab();
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    QSizeF size = picture.size();
    // One factor serves both sides: 800 by 600 on a 400 by 400 page becomes 400 by 300.
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRectF(QPointF(0, 0), size), picture, QRectF(picture.rect()));
    return painter.end();
}

}  // namespace kestro::frontend
