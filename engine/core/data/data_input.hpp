#pragma once
// Data input: the data file counted, then read into the data set with the
// false origin, sorted by x and y, and its duplicate locations merged.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/run/run_context.hpp"
#include "numeric/free_format_reader.hpp"

namespace kestro::engine {

// Fewer records than this cannot make a variogram.
inline constexpr std::int64_t kFewestRecords = 2;
// Above this many records a global variogram is hard work; below the other a
// local one has too few points per neighbourhood.
inline constexpr std::int64_t kManyRecordsForGlobal = 5000;
inline constexpr std::int64_t kFewRecordsForLocal = 100;
// A first coordinate beyond this (as a 32-bit real) moves the false origin.
inline constexpr float kLargeCoordinate = 9999.99f;
inline constexpr double kOriginShift = 10000.0;

inline constexpr std::string_view kDataFileErrorText = "Error in Data file ";
inline constexpr std::string_view kGlobalToLocalQuestion =
    "No. of Data > 5000, It is recommended to use Local Variogram.    Doyou want to use Local Variogram? ";
inline constexpr std::string_view kLocalToGlobalText =
    "No. of Data < 100, Local Variogram is intended for dense data. Changed to Global Variogram ! ";

struct DataColumns {
    std::int32_t NUMCOL = 0, ICOL_X = 0, ICOL_Y = 0, ICOL_Z = 0;  // 1-based, checked
};

// Records that read as NUMCOL numbers, to the end of the file.
std::int64_t countRecords(numeric::FreeFormatReader& reader, std::int32_t NUMCOL);

// MINPTS at most the record count; MAXPTS not below it becomes the count plus 1.
void adjustNeighbourLimits(RunValues& values, std::int64_t recordCount);

struct ReadPassResult {
    // The 1-based line of the first kept value not above 0 with LOGNORM on.
    std::optional<long> nonPositiveLine;
};
// Keeps the records whose value exceeds VALMIS, fixes the false origin from
// the first of them, stores them (logarithms with LOGNORM) in `data`.
ReadPassResult readRecords(numeric::FreeFormatReader& reader, const DataColumns& columns,
                           float VALMIS, bool lognormal, DataSet& data);

// Sorts by x, and runs of equal x by y.
void sortData(DataSet& data);

// One merged group: the location (reduced) and the averaged value.
struct MergedDuplicate {
    float x = 0, y = 0, averaged = 0;
};
// Merges runs of neighbours that share a location into one point with the
// mean value; returns the groups in order.
std::vector<MergedDuplicate> mergeDuplicates(DataSet& data);

// The run's data input stage, with its messages and questions.
Flow DATA_INPUT(RunContext& run);

}  // namespace kestro::engine
