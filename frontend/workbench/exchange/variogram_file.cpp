/*
 * Loads a lag table in file order: the class count, two records of extremes, then one record of
 * four numbers per class. The count decides first whether there is a table at all and whether it
 * fits. After that the reader's error text carries any failure to the end, and a partly filled
 * table is never handed out.
 */
#include "frontend/workbench/exchange/variogram_file.hpp"

#include <array>
#include <cstdint>

#include "frontend/workbench/exchange/exchange_reader.hpp"

namespace kestro::workbench {

FileRead<LagTableFile> readVariogram(const std::filesystem::path& path) {
    FileRead<LagTableFile> result;
    ExchangeReader reader(path);
    std::int32_t count = 0;
    if (!reader.integer(count, "the number of lag classes")) {
        result.error = reader.error();
        return result;
    }
    if (count <= 0) {
        result.error = kEmptyLagTableMessage;
        return result;
    }
    if (count > kLagTableCapacity) {
        reader.fail("line 1: " + std::to_string(count) + " lag classes, more than the " +
                    std::to_string(kLagTableCapacity) + " the workbench holds");
        result.error = reader.error();
        return result;
    }
    LagTableFile table;
    std::array<double, 2> distances{}, semivariances{};
    // The results of these two reads are not tested here: a failure shows in reader.error(), which
    // keeps the loop below from starting and is returned after it.
    reader.reals(distances, "the smallest and largest mean distance");
    reader.reals(semivariances, "the smallest and largest mean semivariance");
    table.extremes = {distances[0], distances[1], semivariances[0], semivariances[1]};
    table.rows.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count && reader.error().empty(); ++i) {
        std::array<double, 4> row{};
        if (reader.reals(row, "a lag class: mean distance, mean semivariance, variance and number of pairs"))
            table.rows.push_back({row[0], row[1], row[2], row[3]});
    }
    if (!reader.error().empty()) {
        result.error = reader.error();
        return result;
    }
    result.value = std::move(table);
    return result;
}

}  // namespace kestro::workbench
