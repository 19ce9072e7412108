#pragma once
// The data file: its records counted, then read into the data set with the
// false origin, sorted by x and y, and its duplicate locations merged.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/data/data_set.hpp"
#include "platform/numeric/fixed_field.hpp"
#include "platform/numeric/free_format_reader.hpp"

namespace kestro::engine {

// A first coordinate beyond this (as a 32-bit real) moves the false origin.
inline constexpr float kLargeCoordinate = 9999.99f;
inline constexpr double kOriginShift = 10000.0;

struct DataColumns {
    std::int32_t NUMCOL = 0, ICOL_X = 0, ICOL_Y = 0, ICOL_Z = 0;  // 1-based, checked
};

// A coordinate or value of a record that is kept (its value lies above
// VALMIS) which no 32-bit real holds (1e39, 1e300, inf, nan), or a value the
// output's field cannot write.
struct UnfitValue {
    long line = 0;
    std::int32_t column = 0;  // 1-based
    const char* name = "";    // "x coordinate", "y coordinate" or "value"
    double value = 0;
    bool beyondField = false;  // fits a 32-bit real, but not the value field
};

// What the two readings of the data file must agree on: the records that
// read as numbers, and every number of them, folded into one value.
struct RecordsRead {
    std::int64_t records = 0;
    std::uint64_t fingerprint = 14695981039346656037ULL;  // FNV-1a's start
    bool operator==(const RecordsRead&) const = default;
};

struct CountPass {
    RecordsRead read;                 // records that read as NUMCOL numbers
    std::optional<UnfitValue> unfit;  // the first one met; counting stops there
    // LineTooLong or ReadFailed when the reading stopped on such a fault
    // (the reader's faultText() says which), EndOfFile otherwise.
    numeric::ReadStatus end = numeric::ReadStatus::EndOfFile;
};

// Counts the records that read as NUMCOL numbers, to the end of the file.
// Records at or below VALMIS are passed over before their numbers are
// judged, so a missing-value code of any size stays a missing value; a kept
// value must also be one that `valueField` writes.
CountPass countRecords(numeric::FreeFormatReader& reader, const DataColumns& columns, float VALMIS,
                       const numeric::FixedField& valueField);

struct ReadPassResult {
    // The 1-based line of the first kept value not above 0 with LOGNORM on.
    std::optional<long> nonPositiveLine;
    // The records as this reading saw them, and how it ended: a file that
    // changed since the count pass differs from what that pass saw.
    RecordsRead read;
    numeric::ReadStatus end = numeric::ReadStatus::EndOfFile;
};
// The memory the data arrays take for `records` (X, Y and Z, a 32-bit real
// each per record, with a few records to spare).
double dataArrayBytes(std::int64_t records);
// What helps when a holding that grows with the data cannot be held.
inline constexpr std::string_view kFewerRecordsAdvice =
    "keep fewer records in the data file (DATFIL), or run where more memory is free";

// Keeps the records whose value exceeds VALMIS, fixes the false origin from
// the first of them, stores them (logarithms with LOGNORM) in `data`, whose
// arrays are sized once for data.recordCount.
ReadPassResult readRecords(numeric::FreeFormatReader& reader, const DataColumns& columns,
                           float VALMIS, bool lognormal, DataSet& data);

// Sorts by x, and runs of equal x by y.
void sortData(DataSet& data);
// About the memory the sort takes beside the data: a 64-bit position for
// each point, and half as much again, twice, while positions merge and
// columns move.
double sortBytes(std::int64_t points);

// One merged group: the location (reduced) and the averaged value.
struct MergedDuplicate {
    float x = 0, y = 0, averaged = 0;
};
// Merges runs of neighbours that share a location into one point with the
// mean value; returns the groups in order.
std::vector<MergedDuplicate> mergeDuplicates(DataSet& data);

}  // namespace kestro::engine
