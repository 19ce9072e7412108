/*
 * Paints the toolbar pictures in code, on a square canvas of 48 by 48 pixels. Each public function
 * passes its drawing steps as a lambda to drawn(), which sets up the canvas, brush-independent pen
 * and smoothing, runs the steps and wraps the result as an icon. Shapes painted later cover
 * earlier ones, so the order of the steps decides what lies in front.
 */
#include "frontend/results/viewer/toolbar_icons.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QPixmap>

namespace kestro::frontend::toolbar_icon {

namespace {

// Drawn at twice the usual size so that they stay sharp when scaled.
constexpr int kSide = 48;
const QColor kInk(40, 40, 40);

template <class Draw>
QIcon drawn(Draw draw) {
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    draw(painter);
    // Painting ends before the pixmap is copied into the icon, so the copy is not taken from a
    // pixmap with an active painter.
    painter.end();
    return QIcon(pixmap);
}

// The fill stays set as the painter's brush afterwards, so a shape that follows must set its own.
void page(QPainter& painter, QRectF area, const QBrush& fill) {
    painter.setBrush(fill);
    painter.drawRect(area);
}

}  // namespace

QIcon openFile() {
    return drawn([](QPainter& p) {
        p.setBrush(QColor(240, 200, 90));
        p.drawPolygon(QPolygonF({{4, 12}, {18, 12}, {22, 16}, {40, 16}, {40, 38}, {4, 38}}));
        p.setBrush(QColor(250, 220, 120));
        p.drawPolygon(QPolygonF({{4, 38}, {12, 22}, {46, 22}, {40, 38}}));
    });
}

QIcon print() {
    return drawn([](QPainter& p) {
        page(p, QRectF(14, 6, 20, 12), Qt::white);
        p.setBrush(QColor(170, 170, 180));
        p.drawRoundedRect(QRectF(5, 18, 38, 16), 3, 3);
        // Drawn after the body, which spans y 18 to 34, so this sheet covers its lower part from y
        // 28.
        page(p, QRectF(14, 28, 20, 14), Qt::white);
        p.drawLine(QPointF(18, 33), QPointF(30, 33));
        p.drawLine(QPointF(18, 37), QPointF(27, 37));
    });
}

QIcon copy(int index) {
    return drawn([index](QPainter& p) {
        page(p, QRectF(6, 5, 24, 28), Qt::white);
        // The gradient runs from x 18 to 42, the front sheet's left and right edges (18 + 24), so
        // the whole strip shows. Any index other than 1 gets the coloured one.
        QLinearGradient colours(QPointF(18, 15), QPointF(42, 15));
        if (index == 1) {
            colours.setColorAt(0, QColor(230, 230, 230));
            colours.setColorAt(1, QColor(90, 90, 90));
        } else {
            colours.setColorAt(0, Qt::red);
            colours.setColorAt(0.5, Qt::green);
            colours.setColorAt(1, Qt::blue);
        }
        page(p, QRectF(18, 15, 24, 28), colours);
    });
}

QIcon rescale() {
    return drawn([](QPainter& p) {
        p.drawLine(QPointF(14, 6), QPointF(14, 42));
        p.drawLine(QPointF(8, 12), QPointF(14, 6));
        p.drawLine(QPointF(20, 12), QPointF(14, 6));
        p.drawLine(QPointF(8, 36), QPointF(14, 42));
        p.drawLine(QPointF(20, 36), QPointF(14, 42));
        // Spans y 8 to 40, the bar's full height (8 + 32), with blue at the top.
        QLinearGradient colours(QPointF(0, 8), QPointF(0, 40));
        colours.setColorAt(0, Qt::blue);
        colours.setColorAt(0.5, Qt::green);
        colours.setColorAt(1, Qt::red);
        page(p, QRectF(26, 8, 14, 32), colours);
    });
}

}  // namespace kestro::frontend::toolbar_icon
