/*
 * Raises a flag while the base class handles Enter or a loss of focus, so that a handler called
 * meanwhile can ask where an activation came from.
 */
#include "frontend/run_settings/main_window/choice_list.hpp"

#include <QKeyEvent>
#include <QScopedValueRollback>

namespace kestro::frontend {

void ChoiceList::keyPressEvent(QKeyEvent* event) {
    // The drop-down list takes its own keys; these reach the typed text.
    const bool finishes = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keeps a flag that is already set, and restores the former value on return.
    const QScopedValueRollback finishing(m_finishingTypedText, m_finishingTypedText || finishes);
    QComboBox::keyPressEvent(event);
}

void ChoiceList::focusOutEvent(QFocusEvent* event) {
    const QScopedValueRollback finishing(m_finishingTypedText, true);
    QComboBox::focusOutEvent(event);
}

bool finishingTypedText(const QComboBox* list) {
    // A null or plain list fails the cast and gives false.
    const auto* choices = dynamic_cast<const ChoiceList*>(list);
    return choices != nullptr && choices->finishingTypedText();
}

}  // namespace kestro::frontend
