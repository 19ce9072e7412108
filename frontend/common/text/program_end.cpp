#include "frontend/common/text/program_end.hpp"

#include "platform/files/stop_signals.hpp"

namespace kestro::frontend {

std::string programEndText(bool signalled, int exitCodeOrSignal) {
    if (!signalled) return "ended with exit code " + std::to_string(exitCodeOrSignal);
    if (const char* name = files::stopSignalName(exitCodeOrSignal))
        return std::string("was stopped by the signal ") + name;
    return "crashed";
}

}  // namespace kestro::frontend
