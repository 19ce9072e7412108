/*
 * Filters a text file line by line into a stream that the caller can then read from its start.
 */
#include "core/strip_comments.hpp"

#include <istream>
#include <string>
#include <string_view>

namespace kestro::engine {

namespace {
// Lines are read 100 characters wide and written at most 99 wide.
constexpr std::size_t kReadWidth = 100;
constexpr std::size_t kKeptWidth = 99;

bool isCommentMark(char first) { return first == ';' || first == '!' || first == '*'; }
}  // namespace

bool STRIP_COMMENTS(std::ifstream& IN, std::iostream& OUT) {
    for (std::string line; std::getline(IN, line);) {
        // Removes the carriage return of a CRLF ending, which would otherwise make a blank line
        // look filled.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string_view kept = std::string_view(line).substr(0, kReadWidth).substr(0, kKeptWidth);
        const auto last = kept.find_last_not_of(' ');
        if (last == std::string_view::npos) continue;  // a blank line
        // Relies on the blank-line test above, since front() needs a character to read.
        if (isCommentMark(kept.front())) continue;
        kept = kept.substr(0, last + 1);
        OUT << kept << '\n';
    }
    IN.close();
    OUT.flush();
    // Must be read before clear(), which wipes the failure state so that the seeks can work.
    const bool written = !OUT.fail();
    OUT.clear();
    OUT.seekg(0);
    OUT.seekp(0);
    return written;
}

}  // namespace kestro::engine
