#pragma once
// The start of every windowed program: runs its main procedure with a
// Session, in windows when there is a display and on the console when not.
#include <functional>
#include <string_view>

#include "platform/ui/ui.hpp"

namespace kestro::window {

using MainProcedure = std::function<int(ui::Session&)>;

// Runs `mainProcedure` and returns its exit code once the windows have closed
// as the exit mode says. With a display the procedure runs on its own thread
// beside the windows' event loop. Without one (see run_environment.hpp) it
// runs here, text goes to standard output and answers come from standard
// input. When KESTRO_PLOT_PNG names a file, the graphics window's picture is
// saved there at the end. The end-of-program question opens with the text set
// by setExitQuestion when the procedure returned 0 after setting it; any
// other end counts as a stop and gets the run time's own wording.
int runProgram(int argc, char** argv, std::string_view programName, MainProcedure mainProcedure);

}  // namespace kestro::window
