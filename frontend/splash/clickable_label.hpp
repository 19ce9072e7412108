#pragma once
// A label that reports a click of the left mouse button, and Enter or Space
// when it has the keyboard focus, so it is usable without a mouse too.
#include <QLabel>

namespace kestro::frontend {

class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace kestro::frontend
