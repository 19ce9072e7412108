// pairstat: the semivariogram calculator, started without arguments in the
// folder that holds "variogen".
#include <iostream>
#include <string>
#include <vector>

#include "auxiliary/pairstat/lib/pairstat_main.hpp"
#include "platform/files/standard_streams.hpp"
#include "platform/window/run_program.hpp"

int main(int argc, char** argv) {
    kestro::files::openClosedStandardStreams();
    return kestro::window::runProgram(argc, argv, "pairstat", [](kestro::ui::Session& session) {
        std::vector<std::string> boundNotes;
        const int exitCode = kestro::pairstat::runPairstat(session, &boundNotes);
        // The models that stopped at a bound, for whoever started the run:
        // the window has closed by now.
        for (const std::string& note : boundNotes) std::cerr << "pairstat: " << note << '\n';
        std::cerr.flush();
        return exitCode;
    });
}
