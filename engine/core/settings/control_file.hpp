#pragma once
// The control file: one namelist group KCF holding the 54 run settings.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/settings/settings.hpp"
#include "platform/numeric/namelist.hpp"

namespace kestro::engine {

// Declared lengths of the text settings; a longer value stops the run.
inline constexpr std::size_t kTitleLength = 100;
inline constexpr std::size_t kLongNameLength = 200;   // DATFIL, OUTDIR, GRIDFILE, PARFIL
inline constexpr std::size_t kShortNameLength = 100;  // REPFIL, OUTFIL

// The key table, each key bound to its field of `settings`.
std::vector<numeric::NamelistKey> controlFileKeys(Settings& settings);

// Reads the group KCF of `path` into `settings`; the first error, if any.
std::optional<numeric::NamelistError> readControlFile(const std::string& path, Settings& settings);

}  // namespace kestro::engine
