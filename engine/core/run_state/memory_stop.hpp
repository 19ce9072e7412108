#pragma once
// The stop for memory that ran out in a stage: "cannot hold 3,000,000,000
// data records (36 GB of memory); ..." where the stage named what it was
// making, else the stage's name.
#include <new>
#include <string_view>

#include "engine/core/run_state/run_context.hpp"

namespace kestro::engine {

Flow memoryStop(RunContext& run, const std::bad_alloc& error, std::string_view stage);

}  // namespace kestro::engine
