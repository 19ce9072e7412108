/*
 * Turns a left button release and the Return, Enter and Space keys into the clicked signal.
 */
#include "frontend/splash/clickable_label.hpp"

#include <QKeyEvent>
#include <QMouseEvent>

namespace kestro::frontend {

ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the label is no click, so dragging off cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void ClickableLabel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit clicked();
        // Skipping the base class leaves the event accepted, so the parent does not get it.
        return;
    }
    QLabel::keyPressEvent(event);
}

}  // namespace kestro::frontend
