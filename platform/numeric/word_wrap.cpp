/*
 * Fills lines greedily: words collect in a pending line, which moves to the result when the next
 * word would not fit, and once more at the end.
 */
#include "platform/numeric/word_wrap.hpp"

#include <sstream>

namespace kestro::numeric {

std::string wrappedWords(std::string_view paragraph, std::string_view indent, std::size_t width) {
    std::istringstream words{std::string(paragraph)};
    std::string text, line;
    for (std::string word; words >> word;) {
        // The test for an empty line lets an overlong word in and keeps a blank line from being
        // written before it.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            text.append(indent).append(line).push_back('\n');
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) text.append(indent).append(line).push_back('\n');
    return text;
}

}  // namespace kestro::numeric
