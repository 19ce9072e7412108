#pragma once
// The console's progress record: "+", the percentage of rows done in four
// columns, " %"; the "+" asks the console to overprint the previous record.
#include <cstdint>
#include <string>

namespace kestro::gridfence {

// trunc(row / rows x 100), exact for whole numbers (1 to 100 for 100 rows).
std::int64_t progressPercent(std::int64_t row, std::int64_t rows);

// The record without its line end, e.g. "+  50 %".
std::string progressRecord(std::int64_t percent);

}  // namespace kestro::gridfence
