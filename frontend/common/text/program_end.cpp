/*
 * Words a program's end for a message, with stoppedFromOutside deciding between a stop and a
 * crash.
 */
#include "frontend/common/text/program_end.hpp"

#include <csignal>

#include "platform/files/stop_signals.hpp"

namespace kestro::frontend {

std::string programEndText(bool signalled, int exitCodeOrSignal) {
    if (!signalled) return "ended with exit code " + std::to_string(exitCodeOrSignal);
    // This test also ensures that stopSignalName gives a name, not null, before it is joined to
    // the string.
    if (stoppedFromOutside(signalled, exitCodeOrSignal))
        return std::string("was stopped by the signal ") + files::stopSignalName(exitCodeOrSignal);
    return "crashed";
}

bool stoppedFromOutside(bool signalled, int exitCodeOrSignal) {
    return signalled && exitCodeOrSignal != SIGABRT && files::stopSignalName(exitCodeOrSignal) != nullptr;
}

}  // namespace kestro::frontend
