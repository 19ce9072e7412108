#pragma once
// What a screen reader says of the result maps: a name for each map, and
// the description a sighted user reads from it (what is mapped, the range
// its legend shows, the grid it covers, and the points without an estimate).
#include <cstddef>
#include <optional>
#include <string>

#include "frontend/results/output/lattice_steps.hpp"

namespace kestro::frontend {

enum class MappedQuantity { Prediction, StandardError };

std::string mapName(MappedQuantity quantity);

// Before the first drawing.
std::string emptyMapDescription();

// The points a drawing painted: those with an estimate in the colours of the
// table, those whose standard error is negative (the kriging failed there)
// in the colour of no estimate. Records without a prediction are not points
// of the map.
struct MapPoints {
    std::size_t withEstimate = 0;
    std::size_t withoutEstimate = 0;

    std::size_t total() const { return withEstimate + withoutEstimate; }
};

// "373 of 2,500 points have no estimate: the kriging failed there; see the
// report"; empty when every point has one.
std::string noEstimateText(const MapPoints& points);

// The legend's ends with the digits its labels show (formatLegendNumber; a
// short exponent form said as the number it stands for); the lattice's
// columns and rows, or, for points on no lattice, how many were painted;
// then the points without an estimate, if any.
std::string mapDescription(MappedQuantity quantity, double legendMinimum, double legendMaximum,
                           const std::optional<LatticeSteps>& lattice, const MapPoints& points);

}  // namespace kestro::frontend
