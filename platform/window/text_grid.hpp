#pragma once
// The character grid behind a text window: a screen of rows x columns that
// text placed at a row and column overwrites, with lines scrolled off the top
// kept as scrollback. Thread-safe: the program writes from its own thread
// while the window paints from the GUI thread.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ui.hpp"

namespace kestro::window {

// What a window needs to paint: the lines from a chosen first line on.
struct TextGridView {
    std::vector<std::string> lines;
    std::size_t scrolledLines = 0;  // lines above screen row 1
    std::size_t droppedLines = 0;   // lines gone from the top of the scrollback so far
    std::size_t longestLine = 0;
    int cursorRow = 1;              // screen row, 1-based
    int cursorColumn = 1;
};

class TextGrid final : public ui::TextWindow {
public:
    TextGrid(int rows, int columns, std::size_t scrollbackLimit = defaultScrollback);

    // A progress line per point of a long run must not grow memory without end.
    static constexpr std::size_t defaultScrollback = 20000;

    void writeLine(std::string_view line) override;
    void writeAt(int row, int column, std::string_view text) override;

    void resize(int rows, int columns);
    int rows() const;
    int columns() const;

    // Typed input starts on a fresh line when the cursor's line holds text;
    // returns the screen row and column where the typed text is shown.
    std::pair<int, int> beginInput();
    // The typed text stays on screen, and the next line starts below it.
    void commitInput(std::string_view text);

    TextGridView view(std::size_t firstLine, int lineCount) const;
    // Changes with every write, so a window repaints only when needed.
    std::uint64_t revision() const { return m_revision.load(std::memory_order_acquire); }

private:
    void placeText(std::string_view text);
    void newLine();
    std::string& screenLine(int row);
    void touch() { m_revision.fetch_add(1, std::memory_order_release); }

    mutable std::mutex m_mutex;
    std::deque<std::string> m_lines;  // scrollback, then the screen's rows
    std::size_t m_scrolledLines = 0;
    std::size_t m_droppedLines = 0;
    std::size_t m_scrollbackLimit;
    std::size_t m_longestLine = 0;
    int m_rows;
    int m_columns;
    int m_cursorRow = 1;
    int m_cursorColumn = 1;
    // A written line ends only when the next one starts, so the last row of
    // the screen is used and a line placed at a position is not followed by a
    // blank row.
    bool m_lineOpen = false;
    std::atomic<std::uint64_t> m_revision{0};
};

}  // namespace kestro::window
