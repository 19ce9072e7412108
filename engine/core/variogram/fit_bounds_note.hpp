#pragma once
// What the report, the text window and standard error say when a parameter
// of the engine's global variogram fit stopped at one of its bounds: which
// parameter, where its bound lies, and what that tells of the variogram.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/variogram/estimate_variogram.hpp"

namespace kestro::engine {

// Paragraphs of plain words, one per parameter on a bound (the one a refit
// held first), then what usually helps; none when no bound was reached.
std::vector<std::string> fitBoundParagraphs(const VariogramEstimate& estimate, std::int32_t MODTYP);

}  // namespace kestro::engine
