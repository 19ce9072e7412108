#pragma once
// The lag table "variogram" that pairstat writes: the number of kept lag
// classes, the smallest and largest mean distance and mean semivariance,
// then per class its mean distance, mean semivariance, the variance of its
// pairs' semivariances and its number of pairs.
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/workbench/exchange/exchange_files.hpp"
#include "frontend/workbench/numerics/lag_table.hpp"

namespace kestro::workbench {

struct LagRecord {
    double h = 0, gamma = 0, variance = 0, pairs = 0;
};

struct LagTableFile {
    TableExtremes extremes;
    std::vector<LagRecord> rows;  // 1 to kLagTableCapacity
};

// What pairstat's table without a kept class gives.
inline constexpr const char* kEmptyLagTableMessage = "Error in variogram calculation";

// Reads the whole table. A row count of 0 or less gives kEmptyLagTableMessage;
// more rows than the workbench holds, or a record that does not read as its
// numbers, gives a message naming the file and the line.
FileRead<LagTableFile> readVariogram(const std::filesystem::path& path);

}  // namespace kestro::workbench
