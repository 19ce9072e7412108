// pairstat: the semivariogram calculator, started without arguments in the
// folder that holds "variogen".
#include "auxiliary/pairstat/lib/pairstat_main.hpp"
#include "platform/files/standard_streams.hpp"
#include "platform/window/run_program.hpp"

int main(int argc, char** argv) {
    kestro::files::openClosedStandardStreams();
    return kestro::window::runProgram(argc, argv, "pairstat", kestro::pairstat::runPairstat);
}
