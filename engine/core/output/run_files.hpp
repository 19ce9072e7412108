#pragma once
// The output directory and the output files of a run, and the report's head.
#include <string>

#include "core/run/run_context.hpp"

namespace kestro::engine {

// Makes OUTDIR the current directory; without a message when that fails.
Flow changeToOutputDirectory(RunContext& run);

// Creates the report and the kriged output file; the output file's header.
Flow openOutputFiles(RunContext& run);

// Date line, banner, title (also in the text window) and kriging type.
Flow writeReportHead(RunContext& run);

}  // namespace kestro::engine
