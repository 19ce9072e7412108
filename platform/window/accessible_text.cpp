/*
 * Lets screen readers read windows that paint their own text. A factory registered with Qt wraps a
 * text grid or graphics widget in an interface that fetches the window's lines on demand and joins
 * them into one string. Offsets and the caret refer to that joined string, without trailing blanks
 * or trailing blank lines. A separate function compares two such strings and gives the
 * replacements that lead from one to the other.
 */
#include "platform/window/accessible_text.hpp"

#include <QAccessible>
#include <QAccessibleWidget>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>

#include "platform/window/graphics_widget.hpp"
#include "platform/window/text_grid.hpp"
#include "platform/window/text_grid_widget.hpp"

namespace kestro::window {

namespace {

QString lineText(const std::string& line) {
    std::size_t end = line.find_last_not_of(' ');
    // A line of blanks only gives npos, which becomes length 0; otherwise the length is one more
    // than the last character's index.
    end = end == std::string::npos ? 0 : end + 1;
    return QString::fromLatin1(line.data(), static_cast<qsizetype>(end));
}

// A window's text as Qt's accessibility wants it: read-only, the caret
// wherever the screen reader last put it, nothing selected.
class AccessibleLines final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    using Lines = std::function<std::vector<std::string>()>;
    using Revision = std::function<std::uint64_t()>;

    // `revision`, when given, changes whenever the lines do, so the text is
    // put together once per change rather than at every question.
    AccessibleLines(QWidget* widget, QAccessible::Role role, Lines lines, Revision revision = {})
        : QAccessibleWidget(widget, role), m_lines(std::move(lines)), m_revision(std::move(revision)) {}

    // The result travels as a void pointer, so it must first be cast to the very interface asked
    // for: as the second base class, that one lies at another address than the object's start.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    // Declaring the overload with offsets would hide this inherited one, so it is passed on by
    // hand.
    QString text(QAccessible::Text kind) const override { return QAccessibleWidget::text(kind); }

    QString text(int startOffset, int endOffset) const override {
        const QString all = current();
        startOffset = std::clamp(startOffset, 0, static_cast<int>(all.size()));
        // A negative end means the end of the text, and an end before the start gives an empty
        // text. With 10 characters, (7, -1) gives the last three and (7, 3) gives none.
        endOffset = endOffset < 0 ? static_cast<int>(all.size()) : std::clamp(endOffset, startOffset, static_cast<int>(all.size()));
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(current().size()); }

    // Cut to the present length at each question: the initial INT_MAX therefore follows the end as
    // the text grows, while a caret set by the reader stays at its offset unless the text becomes
    // shorter.
    int cursorPosition() const override { return std::min(m_cursor, characterCount()); }
    void setCursorPosition(int position) override { m_cursor = std::clamp(position, 0, characterCount()); }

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

private:
    // The reference is to the cached text, which a later call may overwrite. Without a revision
    // function there is no way to tell that the lines are unchanged, so they are joined anew each
    // time.
    const QString& current() const {
        if (!m_revision) {
            m_text = accessibleText(m_lines());
            return m_text;
        }
        // Read before the lines: should they change in between, the older number is stored and the
        // next call builds the text again.
        const std::uint64_t revision = m_revision();
        if (!m_haveText || revision != m_textRevision) {
            m_text = accessibleText(m_lines());
            m_textRevision = revision;
            m_haveText = true;
        }
        return m_text;
    }

    Lines m_lines;
    Revision m_revision;
    mutable QString m_text;
    mutable std::uint64_t m_textRevision = 0;
    // Needed because a first revision of 0 would equal the initial m_textRevision and leave the
    // text empty.
    mutable bool m_haveText = false;
    // The caret starts at the end, where the newest line is.
    int m_cursor = INT_MAX;
};

// Chooses by the object's real type, not by the class name Qt passes. A null result leaves the
// object to Qt's other factories.
QAccessibleInterface* windowInterface(const QString&, QObject* object) {
    if (auto* text = dynamic_cast<TextGridWidget*>(object)) {
        // The lambdas hold their own share of the grid, so it lives at least as long as the
        // interface that reads it.
        const std::shared_ptr<TextGrid> grid = text->grid();
        return new AccessibleLines(
            text, QAccessible::Terminal, [grid] { return grid->view(0, INT_MAX).lines; },
            [grid] { return grid->revision(); });
    }
    if (auto* graphics = dynamic_cast<GraphicsWidget*>(object)) {
        const std::shared_ptr<GraphicsCanvas> canvas = graphics->canvas();
        return new AccessibleLines(graphics, QAccessible::Graphic, [canvas] { return canvas->textLines(); });
    }
    return nullptr;
}

}  // namespace

QString accessibleText(const std::vector<std::string>& lines) {
    // Only blank lines at the end are dropped; those between others stay, so that {"a ", "", "b",
    // " "} becomes "a\n\nb".
    std::size_t count = lines.size();
    while (count > 0 && lines[count - 1].find_first_not_of(' ') == std::string::npos) --count;
    QString text;
    for (std::size_t index = 0; index < count; ++index) {
        if (index > 0) text += QLatin1Char('\n');
        text += lineText(lines[index]);
    }
    return text;
}

// The changes apply in order, and the second one's offset counts in the text left by the first.
// From "a\nb 10%" to "b 20%" with one dropped line, the first removes "a\n" at 0, and the second
// replaces "1" by "2" at 2.
std::vector<TextChange> textChanges(const QString& before, const QString& after, std::size_t droppedLines) {
    std::vector<TextChange> changes;
    qsizetype kept = 0;
    for (std::size_t line = 0; line < droppedLines && kept < before.size(); ++line) {
        const qsizetype end = before.indexOf(QLatin1Char('\n'), kept);
        // The last line has no line end, so dropping it takes all that remains; the loop then
        // stops even if more lines were to be dropped.
        kept = end < 0 ? before.size() : end + 1;
    }
    if (kept > 0) changes.push_back({0, before.left(kept), QString()});
    const QStringView rest = QStringView(before).mid(kept);
    qsizetype common = 0;
    const qsizetype shorter = std::min(rest.size(), after.size());
    while (common < shorter && rest[common] == after[common]) ++common;
    // A number rewritten inside a progress line is the news, not the line's end.
    qsizetype commonEnd = 0;
    // Bounded by what the common start left over, so no character is counted in both. From "aa" to
    // "aaa" the start takes 2, the end 0, and the change is an "a" added at 2.
    while (commonEnd < shorter - common && rest[rest.size() - 1 - commonEnd] == after[after.size() - 1 - commonEnd])
        ++commonEnd;
    // Equal texts share their full length and add no change.
    if (common < rest.size() || common < after.size())
        changes.push_back({static_cast<int>(common), rest.mid(common, rest.size() - common - commonEnd).toString(),
                           after.mid(common, after.size() - common - commonEnd)});
    return changes;
}

void installWindowAccessibility() {
    // A static local is initialised once, so repeated calls register the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(windowInterface);
        return true;
    }();
    (void)installed;
}

}  // namespace kestro::window
