#pragma once
// The run's data input stage: the data file counted and read (with its
// messages and questions), the neighbour limits fitted to the record count.
#include <cstdint>
#include <string_view>

#include "engine/core/run_state/run_context.hpp"

namespace kestro::engine {

// The run's data input stage, with its messages and questions.
Flow inputData(RunContext& run);

// Fewer records than this cannot make a variogram.
inline constexpr std::int64_t kFewestRecords = 2;
// Above this many records a global variogram is hard work; below the other a
// local one has too few points per neighbourhood.
inline constexpr std::int64_t kManyRecordsForGlobal = 5000;
inline constexpr std::int64_t kFewRecordsForLocal = 100;

inline constexpr std::string_view kDataFileErrorText = "Error in Data file ";
inline constexpr std::string_view kGlobalToLocalQuestion =
    "No. of Data > 5000, It is recommended to use Local Variogram.    Doyou want to use Local Variogram? ";
inline constexpr std::string_view kLocalToGlobalText =
    "No. of Data < 100, Local Variogram is intended for dense data. Changed to Global Variogram ! ";

// MINPTS at most the record count; MAXPTS not below it becomes the count plus 1.
void adjustNeighbourLimits(RunValues& values, std::int64_t recordCount);

}  // namespace kestro::engine
