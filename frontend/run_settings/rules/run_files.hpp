#pragma once
// Writing the control file and then the pointer file "kestro.ini".
#include <filesystem>
#include <optional>
#include <string>

#include "frontend/run_settings/rules/kriging_settings.hpp"
#include "frontend/run_settings/rules/settings_check.hpp"

namespace kestro::frontend {

// Writes the control file under the name in `settings.Infile` (relative to
// `folder` unless it carries its own) and then "kestro.ini" in `folder`.
// Each is written whole or not at all; a message naming the file that could
// not be written, and then the pointer file is left as it was. A control file
// that would be written over the data file, the grid file or the pointer file
// is refused before anything is written.
std::optional<std::string> writeRunFiles(const std::filesystem::path& folder, const KrigingSettings& settings,
                                         const ControlValues& values);

}  // namespace kestro::frontend
