#pragma once
// The ranges a map drawing starts from: the x, y, prediction and standard
// error extremes and the point count, from "out.kov" when it belongs to the
// kriged output file, otherwise from a scan of that file.
#include <cstdint>
#include <filesystem>
#include <string>

#include "frontend/results/output/read_failure.hpp"

namespace kestro::frontend {

// A scan's extremes start here, so that the first value sets both.
inline constexpr double kScanStartMinimum = 1e21;
inline constexpr double kScanStartMaximum = -1e21;

struct Extremes {
    double minimum = kScanStartMinimum;
    double maximum = kScanStartMaximum;

    void widen(double value) {
        if (value < minimum) minimum = value;
        if (value > maximum) maximum = value;
    }
    // No value was taken (or the maximum lies below the minimum).
    bool empty() const { return !(minimum <= maximum); }
};

struct MapRanges {
    // Every point with a prediction, estimated or not: the map's area.
    Extremes x, y;
    // The estimates only: the colour scales and the values found.
    Extremes prediction, error;
    // Records with a prediction (a scan's count, or the points "out.kov" counts).
    std::int64_t pointCount = 0;
    // At least one record holds an estimate: not missing and not failed.
    bool anyEstimate = false;
};

// The summary file the engine leaves beside the kriged output file.
inline constexpr const char* kSummaryFileName = "out.kov";

// "out.kov": x, y, prediction and standard-error extremes, the point count
// and the kriged output file's name (blanks around it removed).
struct SummaryRecord {
    MapRanges ranges;
    std::string fileName;
};
ReadOutcome<SummaryRecord> readSummaryFile(const std::filesystem::path& file);

// The count and the x and y extremes of every record whose prediction is
// not missing; the prediction and standard-error extremes of the estimates
// among them (a failed point's -99 is no value of the maps).
ReadOutcome<MapRanges> scanKrigedFile(const std::filesystem::path& file);

struct FoundRanges {
    MapRanges ranges;
    bool fromSummary = false;
};
// "out.kov" in `directory` when it names `fileName`, holds a prediction and
// a standard-error range whose smallest standard error is not negative (one
// that is took failed points' -99 for values) and is not older than the
// kriged output file (an engine run that stopped early leaves an earlier
// run's summary); otherwise a scan of the kriged output file.
ReadOutcome<FoundRanges> findRanges(const std::filesystem::path& directory, const std::string& fileName);

}  // namespace kestro::frontend
