/*
 * Counts failed points by reason and turns the counts into advice. Each failure raises exactly one
 * of three counters, so their sum is the number of failed points. Negative variances are counted
 * apart, because those points were kriged. The paragraphs are built first as plain strings, then
 * wrapped and indented for the report.
 */
#include "engine/core/output/point_tally.hpp"

#include <vector>

#include "engine/core/kriging/kriging_estimator.hpp"
#include "engine/core/output/paragraphs.hpp"

namespace kestro::engine {
namespace {

std::string count(std::int64_t value) { return std::to_string(value); }

}  // namespace

// INFO must not be 0: the default case would count a successful point as a failed system. A new
// estimator status also lands there until it gets a case of its own.
void PointTally::addFailedKriging(std::int32_t INFO) {
    switch (INFO) {
    case kBadNeighbourhood:  // no neighbours to krige from
        ++failedSearches;
        return;
    case kLocalVariogramFailed:
        ++failedLocalFits;
        return;
    default:  // a zero pivot, an ill-conditioned system, a model unfit for the system
        ++failedSystems;
        return;
    }
}

std::vector<std::string> pointTallyParagraphs(const PointTally& tally, std::int64_t pointCount) {
    std::vector<std::string> paragraphs;
    const std::string points = count(pointCount);
    // The test for more than 0 matters for a run of no points, where 0 failed of 0 would otherwise
    // read as a total failure. With 3 failed systems and 1 failed search among 100 points, the
    // second branch reports "4 of 100".
    if (tally.failed() > 0 && tally.failed() == pointCount) {
        paragraphs.push_back("None of the " + points +
                             " prediction points could be kriged, so no kriged output, parameter or summary file "
                             "(out.kov) was written: those of an earlier run are kept as they were.");
    } else if (tally.failed() > 0) {
        paragraphs.push_back(count(tally.failed()) + " of " + points +
                             " prediction points could not be kriged; the kriged output file holds -99 for them.");
    }
    // "Of them" in this and the next two paragraphs refers to the failed points named above. A
    // counter above 0 makes failed() positive, so that first paragraph is there whenever one of
    // these is.
    if (tally.failedSystems > 0) {
        paragraphs.push_back(count(tally.failedSystems) +
                             " of them had a kriging system that is singular, or too ill-conditioned to be solved at "
                             "the precision of its variogram values. The usual causes are a variogram without nugget "
                             "that is very smooth near the origin (such as the Gaussian model), many neighbours, and "
                             "data at almost the same place. A small nugget (about 1% of the sill), fewer neighbours "
                             "(MAXPTS) or merging coincident data usually helps.");
    }
    if (tally.failedSearches > 0) {
        paragraphs.push_back(count(tally.failedSearches) +
                             " of them found no neighbourhood to krige from. Fewer required neighbours (MINPTS) or a "
                             "larger search radius usually helps.");
    }
    if (tally.failedLocalFits > 0) {
        paragraphs.push_back(count(tally.failedLocalFits) +
                             " of them had a neighbourhood whose own variogram could not be fitted. More neighbours "
                             "(MAXPTS) or a global variogram usually helps.");
    }
    // These points are not part of failed(), so the sentence gives the total again instead of
    // saying "of them".
    if (tally.negativeVariances > 0) {
        paragraphs.push_back(count(tally.negativeVariances) + " of " + points +
                             " prediction points had a negative kriging variance, taken as 0: their standard error "
                             "of 0 is not to be trusted. The usual causes are rounding in a poorly conditioned "
                             "kriging system and an anisotropic model that is not a valid variogram in every "
                             "direction. A small nugget, fewer neighbours (MAXPTS) or isotropic variation usually "
                             "helps.");
    }
    return paragraphs;
}

std::string pointTallySection(const PointTally& tally, std::int64_t pointCount) {
    return paragraphSection(pointTallyParagraphs(tally, pointCount));
}

}  // namespace kestro::engine
