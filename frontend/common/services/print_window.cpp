#include "frontend/common/services/print_window.hpp"

#include <algorithm>

#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QWidget>

namespace kestro::frontend {

bool printWindow(QWidget* window, QPrinter& printer, PrintedAs as) {
    // Taken before the painter opens the printer, while the window is as shown.
    const QPixmap picture = as == PrintedAs::ScreenPicture ? window->grab() : QPixmap();
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // The painter starts at the printable area's corner.
    const QRect page = painter.viewport();
    const double scale = std::min(double(page.width()) / window->width(), double(page.height()) / window->height());
    painter.scale(scale, scale);
    if (as == PrintedAs::Drawn)
        window->render(&painter);
    else
        painter.drawPixmap(QRectF(QPointF(0, 0), QSizeF(window->size())), picture, QRectF(picture.rect()));
    return painter.end();
}

}  // namespace kestro::frontend
