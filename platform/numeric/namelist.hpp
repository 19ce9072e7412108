#pragma once
// Reads one namelist group ("$name ... $end") from a text file into the
// variables of a key table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kestro::numeric {

struct TextSetting {
    std::string* target;
    std::size_t length;  // a longer value is an error naming the key
};

struct NamelistKey {
    std::string name;  // matched without regard to letter case
    std::variant<std::int32_t*, float*, TextSetting> target;
};

struct NamelistError {
    std::string file;
    long line = 0;            // 1-based line of the offending text, 0 when none
    std::string offending;    // the text that could not be taken
    std::string message;      // what was expected
    std::string describe() const;  // one readable sentence naming all of the above
};

// Reads the group `group` from `path`:
//  - lines before "$group" (any letter case) are skipped;
//  - assignments key = value, separated by blanks, commas or line ends, any order,
//    a key given twice takes the last value, a key not given keeps its value;
//  - integer keys take an optionally signed whole number (a fraction is an error),
//    real keys a number with or without point and exponent,
//    text keys a text between apostrophes or quotation marks (doubled delimiter for one);
//    a text shorter than the key's length is stored as given (no padding is stored);
//  - "$end" (any case) ends the group. "&group ... /" is accepted too.
// Lines may end in CR LF. Blanks and line ends may stand around "=".
// Errors: a file that cannot be opened, no group start, a key not in the table
// (names must match exactly, so "C0" with a zero is not "CO"), a missing "=" or
// value, a malformed value, a text longer than its key's length, and the end
// of the file before the group's end.
// Returns nothing on success, otherwise the first error.
std::vector<NamelistError> readNamelist(const std::string& path, std::string_view group,
                                        const std::vector<NamelistKey>& keys);

}  // namespace kestro::numeric
