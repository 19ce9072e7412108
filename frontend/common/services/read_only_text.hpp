#pragma once
// A text a screen reader can read but not change, for accessibility
// interfaces of controls that show a text (a combo box's item, a label's
// value): a reader's review reads it, and a check compares it with what
// the reader hears.
#include <algorithm>

#include <QAccessible>
#include <QString>

namespace kestro::frontend {

class ReadOnlyAccessibleText : public QAccessibleTextInterface {
public:
    // The text the control shows now.
    virtual QString shownText() const = 0;

    QString text(int startOffset, int endOffset) const override {
        const QString shown = shownText();
        if (endOffset < 0 || endOffset > shown.size()) endOffset = static_cast<int>(shown.size());
        startOffset = std::clamp(startOffset, 0, endOffset);
        return shown.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(shownText().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }
};

}  // namespace kestro::frontend
