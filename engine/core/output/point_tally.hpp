#pragma once
// The prediction points a run could not krige, by reason, and those whose
// kriging variance came out negative; and the plain-words summary of them
// that ends the report and the text window.
#include <cstdint>
#include <string>
#include <vector>

namespace kestro::engine {

struct PointTally {
    // Singular, or too ill-conditioned to solve at the precision of its entries.
    std::int64_t failedSystems = 0;
    // No neighbourhood at all: the adaptive search failed, or nothing to krige from.
    std::int64_t failedSearches = 0;
    // The neighbourhood's own variogram could not be fitted.
    std::int64_t failedLocalFits = 0;
    // Kriged, with a negative variance taken as 0.
    std::int64_t negativeVariances = 0;

    // A point whose kriging failed with the estimator's status INFO (not 0).
    void addFailedKriging(std::int32_t INFO);
    std::int64_t failed() const { return failedSystems + failedSearches + failedLocalFits; }
};

// The summary in paragraphs of plain words, one line each: how many of the
// `pointCount` prediction points failed and why, how many had a negative
// variance, and what usually helps. None when every point was kriged soundly.
std::vector<std::string> pointTallyParagraphs(const PointTally& tally, std::int64_t pointCount);

// The same for the report and the text window: an empty line, then each
// paragraph wrapped to fit an 80-column window and indented as the report's
// other sections, each line ended by '\n'. Empty when there is no summary.
std::string pointTallySection(const PointTally& tally, std::int64_t pointCount);

}  // namespace kestro::engine
