#include "engine/core/output/paragraphs.hpp"

#include <sstream>
#include <string_view>

namespace kestro::engine {
namespace {

// The lines start where the report's other sections do.
constexpr std::string_view kIndent = "          ";
// Text per line after the indent: the lines fit an 80-column window.
constexpr std::size_t kLineWidth = 68;

// The paragraph's words, wrapped at kLineWidth, each line indented.
std::string wrapped(const std::string& paragraph) {
    std::istringstream words(paragraph);
    std::string text, line;
    for (std::string word; words >> word;) {
        if (!line.empty() && line.size() + 1 + word.size() > kLineWidth) {
            text += std::string(kIndent) + line + '\n';
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) text += std::string(kIndent) + line + '\n';
    return text;
}

}  // namespace

std::string paragraphSection(const std::vector<std::string>& paragraphs) {
    if (paragraphs.empty()) return {};
    std::string text = "\n";
    for (const std::string& paragraph : paragraphs) text += wrapped(paragraph);
    return text;
}

}  // namespace kestro::engine
