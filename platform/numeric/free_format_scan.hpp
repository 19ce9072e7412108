#pragma once
// Character classes and number syntax shared by the free-format and namelist readers.
#include <string_view>

namespace kestro::numeric::detail {

// Blanks, tabs and commas separate values.
inline bool isValueSeparator(char character) { return character == ' ' || character == '\t' || character == ','; }

inline bool isBlank(char character) { return character == ' ' || character == '\t'; }

// Drops the carriage return of a CR LF line end.
inline std::string_view withoutCarriageReturn(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// Reads a quoted text starting at line[position] (the delimiter). A doubled
// delimiter stands for one; a text not closed ends with the line. On return
// position is just after the closing delimiter. Appends to `value`.
template <typename Text>
bool readQuoted(std::string_view line, std::size_t& position, Text& value) {
    const char delimiter = line[position++];
    while (position < line.size()) {
        const char next = line[position++];
        if (next == delimiter) {
            if (position < line.size() && line[position] == delimiter) {
                ++position;
            } else {
                return true;
            }
        }
        value.push_back(next);
    }
    return false;
}

}  // namespace kestro::numeric::detail
