#pragma once
// The start of a run: the clock, the text window with the date line and the
// banner.
#include "engine/core/run_state/run_context.hpp"

namespace kestro::engine {

// The system clock now, as a calendar date and time of day.
StartClock readStartClock();

// About text, start time, text window, date line (of run.startClock),
// banner, close-at-once.
Flow startRun(RunContext& run);

}  // namespace kestro::engine
