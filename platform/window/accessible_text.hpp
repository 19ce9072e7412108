#pragma once
// What a screen reader reads of the program's windows: the text window's
// lines, scrollback included, as the read-only text of a terminal, and the
// text written on the graphics window as the text of its picture. The
// lines are exposed as written, blanks at their ends left out, each ended
// by a line feed but the last.
#include <QString>

#include <cstddef>
#include <string>
#include <vector>

namespace kestro::window {

// A window's lines as one text; empty lines below the last written one are
// left out.
QString accessibleText(const std::vector<std::string>& lines);

// One change of a window's text for a screen reader: at `position`, the
// text `removed` gave way to `inserted` (either may be empty).
struct TextChange {
    int position = 0;
    QString removed;
    QString inserted;
};

// The changes from `before` to `after` when `droppedLines` lines left the
// top of the scrollback in between: their removal at the start, then what
// differs between the common beginning and the common end.
std::vector<TextChange> textChanges(const QString& before, const QString& after, std::size_t droppedLines);

// Every text and graphics window of the program from now on; a second call
// does nothing. Call it once the QApplication exists.
void installWindowAccessibility();

}  // namespace kestro::window
