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
// the user's own signals; a power failure; I/O readiness, never asked for
// here; and an abort, which kill sends too and which ends a program the
// toolkit or the C++ run time gives up on (std::terminate). Faults (SIGSEGV
// and the like) are left to their default: the program's state is not to be
// trusted there.
constexpr std::array kStopSignals{
    NamedSignal{SIGINT, "SIGINT"},       NamedSignal{SIGTERM, "SIGTERM"},   NamedSignal{SIGHUP, "SIGHUP"},
    NamedSignal{SIGQUIT, "SIGQUIT"},     NamedSignal{SIGPIPE, "SIGPIPE"},   NamedSignal{SIGXFSZ, "SIGXFSZ"},
    NamedSignal{SIGXCPU, "SIGXCPU"},     NamedSignal{SIGALRM, "SIGALRM"},   NamedSignal{SIGVTALRM, "SIGVTALRM"},
    NamedSignal{SIGPROF, "SIGPROF"},     NamedSignal{SIGUSR1, "SIGUSR1"},   NamedSignal{SIGUSR2, "SIGUSR2"},
    NamedSignal{SIGPWR, "SIGPWR"},       NamedSignal{SIGPOLL, "SIGPOLL"},   NamedSignal{SIGSTKFLT, "SIGSTKFLT"},
    NamedSignal{SIGABRT, "SIGABRT"},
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
