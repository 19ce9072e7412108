#pragma once
// The position of an editable list's selection: -1 when the text typed into
// it is none of its items.
#include <QComboBox>

namespace kestro::frontend {

inline int selectedPosition(const QComboBox* list) {
    const int current = list->currentIndex();
    if (current >= 0 && list->itemText(current) == list->currentText()) return current;
    return list->findText(list->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

}  // namespace kestro::frontend
