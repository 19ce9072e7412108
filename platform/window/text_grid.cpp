/*
 * Keeps screen and scrollback in one deque, where m_lines.size() equals m_scrolledLines + m_rows
 * and the cursor row counts within the last m_rows entries. Writes go through placeText, which
 * overwrites at the cursor, and newLine, which moves the cursor down or scrolls. The mutex is not
 * recursive, so those helpers and screenLine take no lock and rely on their caller holding it.
 * Methods that change the grid end with touch(), so a reader can notice a new revision and then
 * copy lines with view().
 */
#include "platform/window/text_grid.hpp"

#include <algorithm>

namespace kestro::window {

namespace {
// Grids smaller than this cannot show a line; larger ones are no window.
constexpr int minimumSize = 1;
constexpr int maximumSize = 10000;

int limitSize(int value) { return std::clamp(value, minimumSize, maximumSize); }

// Control characters would disturb the grid's columns.
char printable(char c) { return static_cast<unsigned char>(c) < 32 ? ' ' : c; }
}  // namespace

TextGrid::TextGrid(int rows, int columns, std::size_t scrollbackLimit)
    : m_scrollbackLimit(scrollbackLimit), m_rows(limitSize(rows)), m_columns(limitSize(columns)) {
    m_lines.resize(static_cast<std::size_t>(m_rows));
}

int TextGrid::rows() const {
    std::lock_guard lock(m_mutex);
    return m_rows;
}

int TextGrid::columns() const {
    std::lock_guard lock(m_mutex);
    return m_columns;
}

std::string& TextGrid::screenLine(int row) {
    // Row 1 comes right after the scrollback: with 3 scrolled lines it is m_lines[3].
    return m_lines[m_scrolledLines + static_cast<std::size_t>(row - 1)];
}

void TextGrid::newLine() {
    m_cursorColumn = 1;
    m_lineOpen = false;
    if (m_cursorRow < m_rows) {
        ++m_cursorRow;
        return;
    }
    // On the last row the cursor row stays and the screen slides instead: with 25 rows and no
    // scrollback the deque grows to 26 lines, and row 25 is the new, empty one.
    m_lines.emplace_back();
    ++m_scrolledLines;
    if (m_scrolledLines > m_scrollbackLimit) {
        m_lines.pop_front();
        --m_scrolledLines;
        ++m_droppedLines;
    }
}

void TextGrid::placeText(std::string_view text) {
    std::string& line = screenLine(m_cursorRow);
    const std::size_t start = static_cast<std::size_t>(m_cursorColumn - 1);
    // Pads with spaces up to the start: two characters at column 10 of an empty row make it 11
    // long, nine of them spaces. Text beyond m_columns is kept, not wrapped.
    if (line.size() < start + text.size()) line.resize(start + text.size(), ' ');
    std::transform(text.begin(), text.end(), line.begin() + static_cast<std::ptrdiff_t>(start),
                   printable);
    m_longestLine = std::max(m_longestLine, line.size());
    m_cursorColumn += static_cast<int>(text.size());
    if (!text.empty()) m_lineOpen = true;
}

void TextGrid::writeLine(std::string_view line) {
    std::lock_guard lock(m_mutex);
    // Embedded line ends start new lines rather than breaking the grid.
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find('\n', start);
        if (m_lineOpen) newLine();
        placeText(line.substr(start, end == std::string_view::npos ? end : end - start));
        // An empty line still takes its row.
        m_lineOpen = true;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    touch();
}

void TextGrid::writeAt(int row, int column, std::string_view text) {
    std::lock_guard lock(m_mutex);
    m_cursorRow = std::clamp(row, 1, m_rows);
    m_cursorColumn = std::clamp(column, 1, m_columns);
    m_lineOpen = false;
    // Without a line end find gives npos, which min turns into the length of the whole text.
    placeText(text.substr(0, std::min(text.find('\n'), text.size())));
    touch();
}

void TextGrid::resize(int rows, int columns) {
    std::lock_guard lock(m_mutex);
    const int newRows = limitSize(rows);
    // Rows that no longer fit below the cursor are dropped; the rows above it
    // move into the scrollback, so nothing written is lost from view.
    while (m_rows > newRows) {
        // From 25 rows with the cursor on row 10 down to 5: 15 rows are popped from the bottom,
        // then 5 pass into the scrollback, and the cursor ends on row 5, still on the same line.
        if (m_cursorRow < m_rows) {
            m_lines.pop_back();
        } else {
            ++m_scrolledLines;
            --m_cursorRow;
        }
        --m_rows;
    }
    while (m_rows < newRows) {
        m_lines.emplace_back();
        ++m_rows;
    }
    m_columns = limitSize(columns);
    m_cursorColumn = std::min(m_cursorColumn, m_columns + 1);
    touch();
}

std::pair<int, int> TextGrid::beginInput() {
    std::lock_guard lock(m_mutex);
    if (m_lineOpen) newLine();
    touch();
    return {m_cursorRow, m_cursorColumn};
}

void TextGrid::commitInput(std::string_view text) {
    std::lock_guard lock(m_mutex);
    placeText(text);
    m_lineOpen = true;
    touch();
}

TextGridView TextGrid::view(std::size_t firstLine, int lineCount) const {
    std::lock_guard lock(m_mutex);
    TextGridView result;
    result.scrolledLines = m_scrolledLines;
    result.droppedLines = m_droppedLines;
    result.longestLine = m_longestLine;
    result.cursorRow = m_cursorRow;
    result.cursorColumn = m_cursorColumn;
    // Both ends are clamped, so a start past the end gives no lines and a lineCount of 0 gives
    // just the counters.
    const std::size_t first = std::min(firstLine, m_lines.size());
    const std::size_t last = std::min(m_lines.size(), first + static_cast<std::size_t>(std::max(lineCount, 0)));
    result.lines.assign(m_lines.begin() + static_cast<std::ptrdiff_t>(first),
                        m_lines.begin() + static_cast<std::ptrdiff_t>(last));
    return result;
}

}  // namespace kestro::window
