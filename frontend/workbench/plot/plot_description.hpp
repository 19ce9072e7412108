#pragma once
// What a screen reader says of the variogram plot, as a sighted user reads
// it: the model with its parameters as the value boxes show them, the
// number of lag classes, and the ranges the axes' labels show.
#include <string>

#include "frontend/workbench/plot/plot_scene.hpp"

namespace kestro::workbench {

// For a scene with axes, built from `input`.
std::string plotDescription(const PlotScene& scene, const PlotInput& input);

}  // namespace kestro::workbench
