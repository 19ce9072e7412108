#pragma once
// Before the passes: the kriged output (and a local run's parameter file)
// must fit on the output folder's file system, or the run stops at once
// instead of filling the disk for hours and then failing.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/run_state/run_context.hpp"

namespace kestro::engine {

// Bytes the run's outputs will take: the header and one fixed-width record
// per prediction point for the kriged output, and likewise for the parameter
// file with a local variogram.
struct OutputSize {
    double krigedOutput = 0;
    double parameterFile = 0;
};
OutputSize expectedOutputSize(std::int64_t points, bool localVariogram, std::int32_t MODTYP);

// What stops the run, or nothing: the outputs against the free space of the
// file systems that will hold them (see files::freeSpaceFor).
std::optional<std::string> outputSpaceProblem(const RunContext& run);

Flow checkOutputSpace(RunContext& run);

}  // namespace kestro::engine
