#pragma once
// A picture box with a user scale: what is drawn goes into a QImage backing
// store through one transform from user coordinates (y upward) to pixels,
// and mouse positions come back through its inverse. The plot area is the
// largest square the widget holds, so x and y units stay equal at any size.
// Drawing is kept as a list and drawn again into a new image when the
// widget's size changes, so nothing drawn is lost.
#include <optional>
#include <vector>

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QTransform>
#include <QWidget>

class QPainter;

namespace kestro::frontend {

class UserScalePicture : public QWidget {
    Q_OBJECT
public:
    explicit UserScalePicture(QWidget* parent = nullptr);

    // The user coordinates of the plot square's edges.
    void setUserScale(double left, double right, double top, double bottom);
    // From user coordinates to the pixels of the image and back.
    const QTransform& userToPixel() const { return m_userToPixel; }
    QPointF toPixel(const QPointF& user) const { return m_userToPixel.map(user); }
    QPointF toUser(const QPointF& pixel) const { return m_pixelToUser.map(pixel); }

    // Empties the picture to white.
    void clearDrawing();
    void drawCircle(const QPointF& centre, double radius, const QColor& colour);
    void drawLine(const QPointF& from, const QPointF& to, const QColor& colour);
    // A line drawn over the picture inverting what lies under it, not kept in
    // it; nothing removes it.
    void setBand(const std::optional<QLineF>& band);
    const std::optional<QLineF>& band() const { return m_band; }

    // The picture as drawn, without the band: the whole widget's, and the
    // plot square's alone.
    const QImage& image() const { return m_image; }
    QImage plotImage() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void mousePressed(Qt::MouseButton button, QPointF user);
    void mouseMoved(QPointF user);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    struct Mark {
        enum class Kind { Circle, Line } kind;
        QPointF a;
        QPointF b;  // the line's end; the circle's radius in x
        QColor colour;
    };
    void updateTransform();
    void redraw();
    QRect plotSquare() const;
    void paintMark(QPainter& painter, const Mark& mark);

    double m_left = 0, m_right = 1, m_top = 1, m_bottom = 0;
    QTransform m_userToPixel;
    QTransform m_pixelToUser;
    QImage m_image;
    std::vector<Mark> m_marks;
    std::optional<QLineF> m_band;
};

}  // namespace kestro::frontend
