#pragma once
// The two passes over the data file: count the readable records, then keep
// the points whose value lies above the missing-value code, thinning large
// files at random.
#include <cstdint>
#include <vector>

#include "numeric/free_format_reader.hpp"
#include "pairstat_request.hpp"

namespace kestro::pairstat {

struct PointSet {
    std::vector<double> x, y, value;
    std::size_t size() const { return x.size(); }
};

// Files with more readable records than this are thinned to about this many.
inline constexpr std::int64_t kThinningTarget = 10000;

// Records that read as request.columnCount numbers, to the end of the file.
std::int64_t countRecords(numeric::FreeFormatReader& reader, std::int32_t columnCount);

// The keep probability for `recordCount` readable records; 1 when no thinning.
float keepProbability(std::int64_t recordCount);

// Reads the points. Records whose value is at or below the missing-value code
// (both as 32-bit reals) are dropped before any random number is drawn; with
// thinning (probability < 1) each remaining record is kept when a draw of the
// never-seeded uniform generator falls below the probability.
PointSet readPoints(numeric::FreeFormatReader& reader, const PairstatRequest& request,
                    float probability);

}  // namespace kestro::pairstat
