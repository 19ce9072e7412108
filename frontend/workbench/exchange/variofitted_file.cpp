/*
 * Pulls one fitted block out of a file that can only be walked from the front. Blocks differ in
 * length with their parameter and row counts, so a block's start is known only once the blocks
 * before it have been parsed. readFittedBlock therefore runs readBlock over a single reader and a
 * single reused block, and the last pass leaves the wanted one. Each count is checked before it
 * sizes or indexes anything, and the first failure ends the read with the reader's message and no
 * value.
 */
#include "frontend/workbench/exchange/variofitted_file.hpp"

#include <array>
#include <cstdint>
#include <string>

#include "frontend/workbench/exchange/exchange_reader.hpp"
#include "frontend/workbench/numerics/lag_table.hpp"

namespace kestro::workbench {
namespace {

bool readBlock(ExchangeReader& reader, FittedBlock& block) {
    std::int32_t code = 0, count = 0, rows = 0;
    if (!reader.integer(code, "a model code") || !reader.integer(count, "the number of parameters")) return false;
    if (count < 1 || count > static_cast<std::int32_t>(kMaxParameters)) {
        reader.fail("line " + std::to_string(reader.line()) + ": " + std::to_string(count) +
                    " parameters; a model has 1 to " + std::to_string(kMaxParameters));
        return false;
    }
    block.modelCode = code;
    block.parameterCount = count;
    // The block still holds the previous block's values, so entries past this block's count must
    // go back to 0.
    block.p = {};
    for (std::int32_t k = 0; k < count; ++k) {
        std::array<double, 1> value{};
        if (!reader.reals(value, "a parameter value")) return false;
        block.p[static_cast<std::size_t>(k)] = value[0];
    }
    std::array<double, 2> errors{};
    if (!reader.reals(errors, "the sum of squares and the AIC")) return false;
    block.sse = errors[0];
    block.aic = errors[1];
    if (!reader.integer(rows, "the number of lag classes")) return false;
    if (rows < 1 || rows > kLagTableCapacity) {
        reader.fail("line " + std::to_string(reader.line()) + ": " + std::to_string(rows) +
                    " lag classes; the workbench holds 1 to " + std::to_string(kLagTableCapacity));
        return false;
    }
    block.rows.clear();
    block.rows.reserve(static_cast<std::size_t>(rows));
    for (std::int32_t i = 0; i < rows; ++i) {
        std::array<double, 4> row{};
        if (!reader.reals(row, "a lag class: distance, semivariance, fitted value and weight")) return false;
        block.rows.push_back({row[0], row[1], row[2], row[3]});
    }
    return true;
}

}  // namespace

FileRead<FittedBlock> readFittedBlock(const std::filesystem::path& path, int blockNumber) {
    FileRead<FittedBlock> result;
    ExchangeReader reader(path);
    FittedBlock block;
    // For blockNumber 3 this parses blocks 1 and 2 only to move past them and keeps block 3.
    for (int k = 1; k <= blockNumber; ++k) {
        if (!readBlock(reader, block)) {
            result.error = reader.error();
            return result;
        }
    }
    // A number below 1 skips the loop above, so block would still be empty here.
    if (blockNumber < 1) {
        result.error = exchangeError(path, "there is no block for model code " + std::to_string(blockNumber));
        return result;
    }
    result.value = std::move(block);
    return result;
}

}  // namespace kestro::workbench
