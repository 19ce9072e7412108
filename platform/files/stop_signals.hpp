#pragma once
// The ways a program is stopped from outside while it runs, in words: the
// signals whose default action ends it and that a user, a shell or a limit
// sends, with their names, and the user's closing of its window. A report
// kept on such a stop ends with the line of its cause; the front end says
// the run was stopped, not that it crashed.
#include <span>
#include <string_view>

namespace kestro::files {

// Every signal a stop is cleaned up for, an abort among them (after the
// cleaning the signal is raised again, so a core dump is still made). Not
// the signals of a fault in the program (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGTRAP, SIGSYS), where its state is not to be trusted, and never SIGKILL,
// which cannot be caught.
std::span<const int> stopSignals();

// "SIGTERM" for a stop signal; nullptr for any other. Safe in a signal handler.
const char* stopSignalName(int signal);

// The last line of a report after a stop by the window: also what the
// program writes to standard error after its name.
inline constexpr std::string_view kClosedWindowStop = "Run stopped: its window was closed during the run";

// The same for a signal, before its name: "Run stopped by the signal SIGTERM".
inline constexpr const char* kSignalStopOpening = "Run stopped by the signal ";

}  // namespace kestro::files
