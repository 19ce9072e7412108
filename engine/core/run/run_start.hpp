#pragma once
// The start of a run: the text window with the date line and the banner, and
// finding and reading the control file.
#include <optional>
#include <string>
#include <vector>

#include "core/run/run_context.hpp"

namespace kestro::engine {

// The name of the pointer file the front end writes.
inline constexpr std::string_view kPointerFileName = "kestro.ini";

// The system clock now, as a calendar date and time of day.
StartClock readStartClock();

// About text, start time, text window, date line (of run.startClock),
// banner, close-at-once.
Flow startRun(RunContext& run);

// The control file's name from run.arguments (the pointer file, a direct
// name, or asked for in the text window), then the group KCF read from it.
Flow readControl(RunContext& run);

// One name read the way the pointer file and the typed name are read: the
// first free-format text value, a slash belonging to the name. Nothing when
// the text holds no value.
std::optional<std::string> firstNameValue(std::istream& in);

}  // namespace kestro::engine
