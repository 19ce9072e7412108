#include "engine/core/output/paragraphs.hpp"

#include <string_view>

#include "platform/numeric/word_wrap.hpp"

namespace kestro::engine {
namespace {

// The lines start where the report's other sections do.
constexpr std::string_view kIndent = "          ";
// Text per line after the indent: the lines fit an 80-column window.
constexpr std::size_t kLineWidth = 68;

}  // namespace

std::string paragraphSection(const std::vector<std::string>& paragraphs) {
    if (paragraphs.empty()) return {};
    std::string text = "\n";
    for (const std::string& paragraph : paragraphs) text += numeric::wrappedWords(paragraph, kIndent, kLineWidth);
    return text;
}

}  // namespace kestro::engine
