#pragma once
// An editable list that tells a choice of one of its items (from its drop-down
// list, by the arrow keys or the wheel) from text typed into it. Enter on
// typed text, or leaving the list, makes the toolkit select the item that the
// text names and report it as activated; such an activation is the typing's.
#include <QComboBox>

namespace kestro::frontend {

class ChoiceList : public QComboBox {
public:
    using QComboBox::QComboBox;

    // True while Enter or leaving the list finishes what was typed into it.
    bool finishingTypedText() const { return m_finishingTypedText; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_finishingTypedText = false;
};

// Whether an activation of `list` comes from finishing typed text (a list
// that is not a ChoiceList never says so).
bool finishingTypedText(const QComboBox* list);

}  // namespace kestro::frontend
