#pragma once
// What a screen reader says of the result maps: a name for each map, and
// the description a sighted user reads from it (what is mapped, the range
// its legend shows, and the grid it covers).
#include <cstddef>
#include <optional>
#include <string>

#include "frontend/results/output/lattice_steps.hpp"

namespace kestro::frontend {

enum class MappedQuantity { Prediction, StandardError };

std::string mapName(MappedQuantity quantity);

// Before the first drawing.
std::string emptyMapDescription();

// The legend's ends with the digits its labels show (formatLegendNumber);
// the lattice's columns and rows, or, for points on no lattice, how many
// were painted.
std::string mapDescription(MappedQuantity quantity, double legendMinimum, double legendMaximum,
                           const std::optional<LatticeSteps>& lattice, std::size_t paintedPoints);

}  // namespace kestro::frontend
