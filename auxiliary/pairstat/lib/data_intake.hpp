#pragma once
// The two passes over the data file: count the readable records, then keep
// the points whose value lies above the missing-value code, thinning large
// files at random.
#include <cstdint>
#include <optional>
#include <vector>

#include "auxiliary/pairstat/lib/pairstat_request.hpp"
#include "platform/numeric/free_format_reader.hpp"

namespace kestro::pairstat {

struct PointSet {
    std::vector<double> x, y, value;
    std::size_t size() const { return x.size(); }
};

// Files with more readable records than this are thinned to about this many.
inline constexpr std::int64_t kThinningTarget = 10000;

// A coordinate or value of a record above the missing-value code that no
// 32-bit real holds (1e39, 1e300, inf, nan): its differences would become
// infinite once rounded to 32 bits.
struct UnfitValue {
    long line = 0;
    std::int32_t column = 0;  // 1-based
    const char* name = "";    // "x coordinate", "y coordinate" or "value"
    double value = 0;
};

struct RecordCount {
    std::int64_t records = 0;         // records that read as columnCount numbers
    std::optional<UnfitValue> unfit;  // the first one met; counting stops there
    // LineTooLong or ReadFailed when the reading stopped on such a fault
    // (the reader's faultText() says which), EndOfFile otherwise.
    numeric::ReadStatus end = numeric::ReadStatus::EndOfFile;
};

// Counts the records that read as request.columnCount numbers, to the end of
// the file. A record at or below the missing-value code is passed over before
// its numbers are judged, so a missing-value code of any size stays one.
RecordCount countRecords(numeric::FreeFormatReader& reader, const PairstatRequest& request);

// The keep probability for `recordCount` readable records; 1 when no thinning.
float keepProbability(std::int64_t recordCount);

// Reads the points. Records whose value is at or below the missing-value code
// (both as 32-bit reals) are dropped before any random number is drawn; with
// thinning (probability < 1) each remaining record is kept when a draw of the
// never-seeded uniform generator falls below the probability.
PointSet readPoints(numeric::FreeFormatReader& reader, const PairstatRequest& request,
                    float probability);

}  // namespace kestro::pairstat
