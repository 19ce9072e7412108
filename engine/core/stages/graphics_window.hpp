#pragma once
// Step 11 of the run: the graphics window, opened when variogram or map plots
// are on. From then on it also takes the progress lines of the passes.
#include <string_view>

#include "engine/core/run_state/run_context.hpp"

namespace kestro::engine {

inline constexpr std::string_view kGraphicsTitle = "KESTRO Graphics - Kestro developers";
inline constexpr int kGraphicsRows = 40;
inline constexpr int kGraphicsColumns = 105;

Flow openGraphicsWindow(RunContext& run);

}  // namespace kestro::engine
