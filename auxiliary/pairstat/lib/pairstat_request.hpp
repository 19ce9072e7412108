#pragma once
// The request file "variogen": which data file, which columns, and how to
// bin the pairs.
#include <cstdint>
#include <istream>
#include <optional>
#include <string>

namespace kestro::pairstat {

struct PairstatRequest {
    std::string dataFile;              // at most kFileNameLength characters, trailing blanks removed
    std::int32_t columnCount = 0;      // values per data record
    std::int32_t xColumn = 0;          // 1-based
    std::int32_t yColumn = 0;
    std::int32_t valueColumn = 0;
    float missingValue = 0;            // values at or below it are dropped
    float maximumDistance = 0;         // 0 or less asks for the default
    std::int32_t lagCount = 0;         // already lowered to kMaximumLagCount
    float lagTolerance = 0;            // percent of the lag width
};

// The record buffer of one data record holds this many values.
inline constexpr std::int32_t kMaximumColumnCount = 75;
// More lags than this are reduced to it.
inline constexpr std::int32_t kMaximumLagCount = 2000;
// The longest data file name a request may give; a longer one is refused
// rather than cut, which would name another file.
inline constexpr std::size_t kFileNameLength = 200;

struct RequestResult {
    std::optional<PairstatRequest> request;  // set when every line read
    std::string error;                       // what could not be read, otherwise
};

// Reads the five lines of a request. The data file name is the first line,
// less a byte-order mark, a carriage return and trailing blanks; the numbers
// are free format.
RequestResult readRequest(std::istream& in);

// A request whose numbers the program cannot work with; empty when usable.
std::string requestProblem(const PairstatRequest& request);

}  // namespace kestro::pairstat
