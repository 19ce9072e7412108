#pragma once
// The engine's rules on the settings just read, in their order, and the
// checks of settings the engine cannot use.
#include <optional>
#include <string>

#include "engine/core/run_state/run_context.hpp"

namespace kestro::engine {

// The settings stage's rules, the last that write the settings: switches and
// search shape; NEST, NUMCOL, MAXPTS, NLAG, PHI and the grid file's
// existence; then the checks below; then the run's values from the
// settings. Stops with the messages.
Flow applySettingRules(RunContext& run);

// The first setting the engine cannot use, as a message naming the key and
// what to change; nothing when all are usable. Expects the rules applied.
std::optional<std::string> unusableSetting(const Settings& settings, const Switches& switches);

}  // namespace kestro::engine
