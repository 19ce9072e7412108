#pragma once
// Paragraphs of plain words at the end of a report section and in the text
// window: wrapped to fit an 80-column window and indented as the report's
// other sections.
#include <string>
#include <vector>

namespace kestro::engine {

// An empty line, then each paragraph wrapped and indented, each line ended
// by '\n'. Empty when there is no paragraph.
std::string paragraphSection(const std::vector<std::string>& paragraphs);

}  // namespace kestro::engine
