#pragma once
// Paragraphs of plain words in the lines of a text window of fixed width.
#include <cstddef>
#include <string>
#include <string_view>

namespace kestro::numeric {

// The paragraph's words (split at blanks and line ends) in lines of at most
// `width` characters after `indent`, each line ended by '\n'; a word longer
// than `width` has a line of its own. Empty when the paragraph has no word.
std::string wrappedWords(std::string_view paragraph, std::string_view indent, std::size_t width);

}  // namespace kestro::numeric
