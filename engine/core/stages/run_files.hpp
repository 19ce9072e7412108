#pragma once
// The output directory and the output files of a run, and the report's head.
#include <string>
#include <system_error>

#include "engine/core/run_state/run_context.hpp"

namespace kestro::engine {

// Makes OUTDIR the current directory (an empty OUTDIR keeps the start
// directory). A folder that does not exist or cannot be entered stops the
// run, before any output file, with a message naming it: the files must not
// go anywhere else than where the caller will look for them.
Flow changeToOutputDirectory(RunContext& run);

// Why OUTDIR could not be entered (`failure`), as the message of the stop.
std::string outputDirectoryProblem(const std::string& OUTDIR, const std::error_code& failure);

// Creates the report and the kriged output file; the output file's header.
Flow openOutputFiles(RunContext& run);

// Date line, banner, title (also in the text window) and kriging type.
Flow writeReportHead(RunContext& run);

}  // namespace kestro::engine
