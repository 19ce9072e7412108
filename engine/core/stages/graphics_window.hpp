#pragma once
// Step 11 of the run: the graphics window, opened when variogram or map plots
// are on. From then on it also takes the progress lines of the passes.
#include <string_view>

#include "engine/core/run_state/run_context.hpp"

namespace kestro::engine {

inline constexpr std::string_view kGraphicsTitle = "KESTRO Graphics - Kestro developers";
inline constexpr int kGraphicsRows = 40;
inline constexpr int kGraphicsColumns = 105;

// Variogram or map plots are on: the run opens the graphics window, whose
// picture the run time may save at the end.
inline bool drawsPlots(const Switches& switches) { return switches.graph || switches.map; }

Flow openGraphicsWindow(RunContext& run);

}  // namespace kestro::engine
