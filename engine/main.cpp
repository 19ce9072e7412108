// KestroEngine: the kriging engine's program, its main procedure run by the
// window run time.
#include <string>
#include <vector>

#include "core/run/kriging_main.hpp"
#include "window/run_program.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return kestro::window::runProgram(argc, argv, "KestroEngine", [&arguments](kestro::ui::Session& session) {
        return kestro::engine::KRIGING_MAIN(session, arguments);
    });
}
