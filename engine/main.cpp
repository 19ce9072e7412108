// KestroEngine: the kriging engine's program, its main procedure run by the
// window run time.
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/run/run_engine.hpp"
#include "platform/files/standard_streams.hpp"
#include "platform/window/run_program.hpp"

int main(int argc, char** argv) {
    kestro::files::openClosedStandardStreams();
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return kestro::window::runProgram(argc, argv, "KestroEngine", [&arguments](kestro::ui::Session& session) {
        std::vector<std::string> stopMessage;
        const int exitCode = kestro::engine::runEngine(session, arguments, &stopMessage);
        // Why the run stopped, or which points failed, for whoever started it
        // (the front end quotes it).
        for (const std::string& line : stopMessage) {
            const auto first = line.find_first_not_of(' ');
            if (first == std::string::npos) continue;
            std::cerr << "KestroEngine: " << line.substr(first, line.find_last_not_of(' ') + 1 - first) << '\n';
        }
        std::cerr.flush();
        return exitCode;
    });
}
