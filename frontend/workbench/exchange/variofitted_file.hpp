#pragma once
// The fitted models "variofitted" that pairstat writes: nine blocks, one per
// model code in order, each with its parameters (C0, C1, A1, then ALFA or
// C2, A2), its sum of squares and AIC, and the lag table with the fitted
// value and the weight of every class.
#include <filesystem>
#include <vector>

#include "frontend/workbench/exchange/exchange_files.hpp"
#include "frontend/workbench/numerics/model_parameters.hpp"

namespace kestro::workbench {

struct FittedRecord {
    double h = 0, gamma = 0, fitted = 0, w = 0;
};

struct FittedBlock {
    int modelCode = 0;   // as the block says; not compared with its position
    int parameterCount = 0;  // 1 to kMaxParameters
    ParameterVector p{};
    double sse = 0, aic = 0;
    std::vector<FittedRecord> rows;  // 1 to kLagTableCapacity
};

// Reads blocks 1 to `blockNumber` in file order and gives the last of them.
// Every block read is checked: a parameter count or a row count the
// workbench cannot hold, a value that does not read as a number (the sum of
// squares and AIC too), or a file that ends early gives a message naming
// the file and the line.
FileRead<FittedBlock> readFittedBlock(const std::filesystem::path& path, int blockNumber);

}  // namespace kestro::workbench
