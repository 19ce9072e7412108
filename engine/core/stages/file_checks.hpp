#pragma once
// Before any output is opened: no file the run writes (the plot picture
// included) may be a file it reads or another file it writes, and none may
// stand where something other than a file is (a folder, a named pipe, a
// block device, another user's link in a shared folder, at the name or
// among its folders), and every folder the outputs go into must be one the
// run can lock. The model description file, when there, must be a file.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/run_state/run_context.hpp"

namespace kestro::engine {

// What stops the run, or nothing. Runs in the output directory; the pointer
// and control files are taken from the start directory.
std::optional<std::string> outputFileProblem(const RunContext& run);

Flow checkOutputFiles(RunContext& run);

}  // namespace kestro::engine
