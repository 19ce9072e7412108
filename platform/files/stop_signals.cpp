#include "platform/files/stop_signals.hpp"

#include <signal.h>

#include <array>

namespace kestro::files {

namespace {

struct NamedSignal {
    int number;
    const char* name;
};

// Interrupt, hang-up, quit and terminate from a terminal, a shell or kill;
// a reader gone from a pipe; the CPU-time and file-size limits; the timers;
// the user's own signals; a power failure; and I/O readiness, never asked for
// here.
constexpr std::array kStopSignals{
    NamedSignal{SIGINT, "SIGINT"},       NamedSignal{SIGTERM, "SIGTERM"},   NamedSignal{SIGHUP, "SIGHUP"},
    NamedSignal{SIGQUIT, "SIGQUIT"},     NamedSignal{SIGPIPE, "SIGPIPE"},   NamedSignal{SIGXFSZ, "SIGXFSZ"},
    NamedSignal{SIGXCPU, "SIGXCPU"},     NamedSignal{SIGALRM, "SIGALRM"},   NamedSignal{SIGVTALRM, "SIGVTALRM"},
    NamedSignal{SIGPROF, "SIGPROF"},     NamedSignal{SIGUSR1, "SIGUSR1"},   NamedSignal{SIGUSR2, "SIGUSR2"},
    NamedSignal{SIGPWR, "SIGPWR"},       NamedSignal{SIGPOLL, "SIGPOLL"},   NamedSignal{SIGSTKFLT, "SIGSTKFLT"},
};

constexpr std::array<int, kStopSignals.size()> numbers() {
    std::array<int, kStopSignals.size()> list{};
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) list[i] = kStopSignals[i].number;
    return list;
}

constexpr std::array kStopSignalNumbers = numbers();

}  // namespace

std::span<const int> stopSignals() { return kStopSignalNumbers; }

const char* stopSignalName(int signal) {
    for (const NamedSignal& named : kStopSignals)
        if (named.number == signal) return named.name;
    return nullptr;
}

}  // namespace kestro::files
