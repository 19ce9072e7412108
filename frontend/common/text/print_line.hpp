#pragma once
// The forms program's line writer: one line of a text file as its print
// statement builds it. Items written one after the other follow directly;
// the item after a comma starts at the next 14-column print zone (columns 1,
// 15, 29, ...). Numbers are written as number texts.
#include <string>
#include <string_view>

namespace kestro::frontend {

class PrintLine {
public:
    PrintLine& text(std::string_view value);
    PrintLine& number(double value);
    // A comma between items: blanks up to the start of the next print zone.
    PrintLine& nextZone();
    // The line without its line end.
    const std::string& str() const { return m_line; }

private:
    std::string m_line;
};

// The width of one print zone.
inline constexpr std::size_t kPrintZoneWidth = 14;

// Line end of every file the forms program writes.
inline constexpr std::string_view kLineEnd = "\r\n";

}  // namespace kestro::frontend
