#include "frontend/common/services/value_label.hpp"

#include <QAccessible>

#include "frontend/common/services/accessible_label.hpp"

namespace kestro::frontend {

// The name is the caption and the text, so the label has no accessible name
// of its own: QLabel then tells a reader of each text set.
ValueLabel::ValueLabel(const QString& caption, QWidget* parent) : QLabel(parent), m_caption(caption) {
    setTextFormat(Qt::PlainText);
    installAccessibleLabels();
}

void ValueLabel::setCaption(const QString& caption) {
    if (caption == m_caption) return;
    m_caption = caption;
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

QString ValueLabel::heardName() const {
    if (text().isEmpty()) return m_caption;
    return m_caption + QStringLiteral(": ") + text();
}

}  // namespace kestro::frontend
