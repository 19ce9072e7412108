#pragma once
// The control file (namelist group KCF) and the pointer file "kestro.ini"
// as the main window writes them.
#include <string>
#include <string_view>
#include <vector>

#include "frontend/run_settings/rules/kriging_settings.hpp"
#include "frontend/run_settings/rules/settings_check.hpp"

namespace kestro::frontend {

// The pointer file's fixed name.
inline constexpr std::string_view kPointerFileName = "kestro.ini";

// The 56 lines from "$kcf" to "$end", without line ends.
std::vector<std::string> controlFileLines(const KrigingSettings& settings, const ControlValues& values);

// The pointer file's one line: the control file's name as typed, between
// apostrophes (inner ones doubled) when it holds a blank, a comma, a tab or a
// delimiter, which the engine's free-format read would otherwise cut.
std::string pointerFileLine(std::string_view controlFileName);

// `text` with every apostrophe doubled.
std::string doubledApostrophes(std::string_view text);

}  // namespace kestro::frontend
