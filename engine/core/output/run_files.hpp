#pragma once
// The output directory and the output files of a run, the report's head and
// the seeding of the generator.
#include <string>

#include "core/run/run_context.hpp"

namespace kestro::engine {

// The parameter file's name when PARFIL is empty.
inline constexpr std::string_view kDefaultParameterFile = "parameter.txt";

// PARFIL, or the default name when it is empty.
std::string parameterFileName(const Settings& settings);

// Makes OUTDIR the current directory; without a message when that fails.
Flow changeToOutputDirectory(RunContext& run);

// Creates the report and the kriged output file; the output file's header.
Flow openOutputFiles(RunContext& run);

// Date line, banner, title (also in the text window) and kriging type.
Flow writeReportHead(RunContext& run);

// Seeds the run's generator from the start clock.
Flow seedGenerator(RunContext& run);

}  // namespace kestro::engine
