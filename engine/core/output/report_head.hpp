#pragma once
// Lines of the report's head and of the data sections, each ended by '\n', so
// a caller can send the same text to the report and to the text window.
#include <string>
#include <string_view>

#include "engine/core/output/start_clock.hpp"

namespace kestro::engine {

inline constexpr std::string_view kAboutText =
    "KestroEngine 1.0.0 - kriging with global or local variograms";

// Date and time of the start, then an empty line.
std::string dateLine(const StartClock& clock);
// The product's banner framed by empty lines.
std::string bannerText();
// An empty line and the title after 10 blanks.
std::string titleSection(std::string_view TITLE);
// An empty line and the kind of kriging.
std::string krigingTypeSection(bool ordinary);
// An empty free-format line and the data file's name.
std::string dataFileSection(std::string_view DATFIL);
// The two lines for one merged group of duplicates: location and averaged value.
std::string duplicateSection(float x, float y, float averaged);
// Mean, variance, minimum and maximum of the data.
std::string statisticsSection(float MEAN, float VAR, float minimum, float maximum);

}  // namespace kestro::engine
