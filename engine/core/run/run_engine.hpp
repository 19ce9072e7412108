#pragma once
// The engine's main procedure: the run's stages in their order.
#include <string>
#include <vector>

#include "engine/core/run_state/run_context.hpp"
#include "platform/ui/ui.hpp"

namespace kestro::engine {

// Runs the engine with the command line's arguments (without the program's
// name); returns the exit code, 0 after a normal end. A run that stops ends
// its report (when it had opened one) with the lines of its stop message,
// which `stopMessage`, when given, receives too. A run that completes hands
// on instead what its report said of fitted parameters on a bound and the
// summary of points that failed or had a negative variance; it exits with 1,
// keeping the earlier kriged output, parameter and summary files, when not
// one point was kriged.
int runEngine(ui::Session& session, const std::vector<std::string>& arguments,
              std::vector<std::string>* stopMessage = nullptr);

// The same with a given start clock (the date line and the generator's seed)
// and options.
int runEngine(ui::Session& session, const std::vector<std::string>& arguments, const StartClock& clock,
              std::vector<std::string>* stopMessage = nullptr, const RunOptions& options = {});

}  // namespace kestro::engine
