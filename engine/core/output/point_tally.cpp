#include "engine/core/output/point_tally.hpp"

#include <sstream>
#include <string_view>
#include <vector>

#include "engine/core/kriging/kriging_estimator.hpp"

namespace kestro::engine {
namespace {

// The summary's lines start where the report's other sections do.
constexpr std::string_view kIndent = "          ";
// Text per line after the indent: the lines fit an 80-column window.
constexpr std::size_t kLineWidth = 68;

// The paragraph's words, wrapped at kLineWidth, each line indented.
std::string wrapped(const std::string& paragraph) {
    std::istringstream words(paragraph);
    std::string text, line;
    for (std::string word; words >> word;) {
        if (!line.empty() && line.size() + 1 + word.size() > kLineWidth) {
            text += std::string(kIndent) + line + '\n';
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) text += std::string(kIndent) + line + '\n';
    return text;
}

std::string count(std::int64_t value) { return std::to_string(value); }

}  // namespace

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
    if (tally.failed() > 0) {
        paragraphs.push_back(count(tally.failed()) + " of " + points +
                             " prediction points could not be kriged; the kriged output file holds -99 for them.");
    }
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
    const std::vector<std::string> paragraphs = pointTallyParagraphs(tally, pointCount);
    if (paragraphs.empty()) return {};
    std::string text = "\n";
    for (const std::string& paragraph : paragraphs) text += wrapped(paragraph);
    return text;
}

}  // namespace kestro::engine
