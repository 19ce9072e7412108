/*
 * Draws circles and lines given in user coordinates into an image and keeps each one as a mark. A
 * new scale or size first recomputes the two transforms, then redraw paints the marks again on
 * white. Painting the widget copies the image and lays the band over it, so the band never gets
 * into the image. Mouse positions take the inverse transform and leave as signals in user
 * coordinates.
 */
#include "frontend/common/widgets/user_scale_picture.hpp"

#include <algorithm>

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace kestro::frontend {

namespace {

// Room for a useful plot: this many text lines square.
constexpr int kMinimumLines = 12;
constexpr int kPreferredLines = 32;

}  // namespace

UserScalePicture::UserScalePicture(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Qt then leaves out clearing the background, so paintEvent has to cover the whole widget; the
    // image, kept at the widget's size, does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A QPainter can't draw on an empty image; one pixel lets drawing start before the first
    // resize.
    m_image = QImage(QSize(1, 1), QImage::Format_RGB32);
    m_image.fill(Qt::white);
}

QSize UserScalePicture::sizeHint() const {
    const int side = fontMetrics().height() * kPreferredLines;
    return {side, side};
}

QSize UserScalePicture::minimumSizeHint() const {
    const int side = fontMetrics().height() * kMinimumLines;
    return {side, side};
}

// left must differ from right and top from bottom, since updateTransform divides by both
// differences.
void UserScalePicture::setUserScale(double left, double right, double top, double bottom) {
    m_left = left;
    m_right = right;
    m_top = top;
    m_bottom = bottom;
    updateTransform();
    redraw();
}

// The square is centred along the longer side: an image of 300 by 200 gives side 200 at x = 50, y
// = 0.
QRect UserScalePicture::plotSquare() const {
    const int side = std::min(m_image.width(), m_image.height());
    return {(m_image.width() - side) / 2, (m_image.height() - side) / 2, side, side};
}

QImage UserScalePicture::plotImage() const { return m_image.copy(plotSquare()); }

void UserScalePicture::updateTransform() {
    const QRect square = plotSquare();
    const double side = square.width();
    // QTransform applies the last call first: shift to the scale's origin, stretch, then move to
    // the square. With that 200-pixel square at (50, 0), left 0, right 10, top 10 and bottom 0,
    // the user point (5, 10) becomes (5, 0), (100, 0) and at last (150, 0). A bottom below the top
    // makes the y factor negative, which turns y upward.
    QTransform transform;
    transform.translate(square.x(), square.y());
    transform.scale(side / (m_right - m_left), side / (m_bottom - m_top));
    transform.translate(-m_left, -m_top);
    m_userToPixel = transform;
    m_pixelToUser = transform.inverted();
}

void UserScalePicture::clearDrawing() {
    m_marks.clear();
    m_band.reset();
    redraw();
}

void UserScalePicture::drawCircle(const QPointF& centre, double radius, const QColor& colour) {
    // The mark is kept for later redraws, but only this one is painted now; the image already
    // holds the earlier ones.
    m_marks.push_back({Mark::Kind::Circle, centre, QPointF(radius, radius), colour});
    QPainter painter(&m_image);
    paintMark(painter, m_marks.back());
    update();
}

void UserScalePicture::drawLine(const QPointF& from, const QPointF& to, const QColor& colour) {
    m_marks.push_back({Mark::Kind::Line, from, to, colour});
    QPainter painter(&m_image);
    paintMark(painter, m_marks.back());
    update();
}

void UserScalePicture::setBand(const std::optional<QLineF>& band) {
    m_band = band;
    update();
}

void UserScalePicture::paintMark(QPainter& painter, const Mark& mark) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(m_userToPixel);
    QPen pen(mark.colour);
    // A cosmetic pen stays one pixel wide; otherwise the transform would widen it to one user
    // unit.
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (mark.kind == Mark::Kind::Circle) painter.drawEllipse(mark.a, mark.b.x(), mark.b.x());
    else painter.drawLine(mark.a, mark.b);
}

void UserScalePicture::redraw() {
    m_image.fill(Qt::white);
    QPainter painter(&m_image);
    for (const Mark& mark : m_marks) paintMark(painter, mark);
    update();
}

void UserScalePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
    if (!m_band) return;
    // White XOR the picture inverts it: the band shows on any colour.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white));
    // This painter works in widget pixels, so the band is mapped here and not by the painter.
    painter.drawLine(m_userToPixel.map(*m_band));
}

void UserScalePicture::resizeEvent(QResizeEvent*) {
    // The new image has undefined pixels until redraw fills it, and the transform must fit the new
    // size before the marks go through it.
    m_image = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    updateTransform();
    redraw();
}

void UserScalePicture::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(event->button(), toUser(event->position()));
}

void UserScalePicture::mouseMoveEvent(QMouseEvent* event) { emit mouseMoved(toUser(event->position())); }

}  // namespace kestro::frontend
