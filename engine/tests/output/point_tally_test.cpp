// The summary that ends a report whose points did not all krige soundly:
// which reasons it names for which failures, its counts, and its lines.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/kriging/kriging_estimator.hpp"
#include "engine/core/output/point_tally.hpp"
#include "engine/testing/closing_summary.hpp"

namespace kestro::engine {
namespace {

// The `present` and `absent` lists share these phrases, so the words that must appear for one kind
// of failure are the very words that must be missing for another.
constexpr const char* kSystemReason = "had a kriging system that is singular, or too ill-conditioned";
constexpr const char* kSearchReason = "found no neighbourhood to krige from";
constexpr const char* kLocalFitReason = "had a neighbourhood whose own variogram could not be fitted";
constexpr const char* kNegativeReason = "had a negative kriging variance, taken as 0";

// The statuses reach the tally through addFailedKriging, which has to sort them by reason: 1, 3
// and kIllConditioned count as a bad system, kBadNeighbourhood as a failed search and
// kLocalVariogramFailed as a failed local fit.
TEST(PointTallySection, NamesEachReasonWithItsCountAndWhatHelps) {
    struct Case {
        std::string name;
        std::vector<std::int32_t> failedKriging;  // statuses of failed kriging calls
        std::int64_t failedSearches, negativeVariances;
        std::vector<std::string> present, absent;
    };
    // Failures add up while negative variances stay apart. In EveryReason one singular system, one
    // failed local fit and one failed search make the 3 points not kriged, and the 7 negative
    // variances keep a count of their own.
    const std::vector<Case> cases{
        {"ZeroPivotsAndIllConditionedSystems", {3, kIllConditioned, kIllConditioned}, 0, 0,
         {"3 of 2601 prediction points could not be kriged; the kriged output file holds -99 for them.",
          std::string("3 of them ") + kSystemReason, "A small nugget (about 1% of the sill), fewer neighbours (MAXPTS)",
          "merging coincident data usually helps."},
         {kSearchReason, kLocalFitReason, kNegativeReason}},
        {"NoNeighbours", {kBadNeighbourhood}, 2, 0,
         {"3 of 2601 prediction points could not be kriged", std::string("3 of them ") + kSearchReason,
          "(MINPTS)"},
         {kSystemReason, kLocalFitReason, kNegativeReason}},
        {"LocalFits", {kLocalVariogramFailed}, 0, 0,
         {"1 of 2601 prediction points", std::string("1 of them ") + kLocalFitReason},
         {kSystemReason, kSearchReason, kNegativeReason}},
        {"NegativeVariancesOnly", {}, 0, 45,
         {std::string("45 of 2601 prediction points ") + kNegativeReason, "isotropic variation usually helps."},
         {"could not be kriged", kSystemReason}},
        {"EveryReason", {1, kLocalVariogramFailed}, 1, 7,
         {"3 of 2601 prediction points could not be kriged", std::string("1 of them ") + kSystemReason,
          std::string("1 of them ") + kSearchReason, std::string("1 of them ") + kLocalFitReason,
          std::string("7 of 2601 prediction points ") + kNegativeReason},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointTally tally;
        for (const std::int32_t INFO : c.failedKriging) tally.addFailedKriging(INFO);
        // Adding keeps anything addFailedKriging has already put in this count: NoNeighbours
        // expects 3, from one kBadNeighbourhood status and 2 failed searches.
        tally.failedSearches += c.failedSearches;
        tally.negativeVariances = c.negativeVariances;
        const std::string section = pointTallySection(tally, 2601);

        // An empty line, then lines of the report's indent that fit an 80-column window.
        ASSERT_EQ(section.substr(0, 11), "\n" + std::string(10, ' '));
        // Dropping the first newline leaves out the empty line, which would fail the indent check
        // below.
        std::istringstream lines(section.substr(1));
        for (std::string line; std::getline(lines, line);) {
            EXPECT_EQ(line.substr(0, 10), std::string(10, ' ')) << line;
            EXPECT_NE(line[10], ' ') << line;
            EXPECT_LE(line.size(), 78u) << line;
        }
        // std::getline returns a last line the same way with or without its newline, so the loop
        // cannot tell whether the section ends its last line.
        EXPECT_EQ(section.back(), '\n');

        const std::string words = testing::closingSummary(std::string(testing::kDisclaimerEnd) + section);
        // Standard error takes the same words a paragraph a line.
        std::string paragraphs;
        // A newline inside a paragraph would break the rule of one paragraph a line. Joined by
        // single blanks, the paragraphs must equal the report's words with the wrapping undone, so
        // the phrase checks below hold for both forms.
        for (const std::string& paragraph : pointTallyParagraphs(tally, 2601)) {
            EXPECT_EQ(paragraph.find('\n'), std::string::npos) << paragraph;
            paragraphs += (paragraphs.empty() ? "" : " ") + paragraph;
        }
        EXPECT_EQ(paragraphs, words);
        SCOPED_TRACE(words);
        for (const std::string& text : c.present) EXPECT_NE(words.find(text), std::string::npos) << text;
        for (const std::string& text : c.absent) EXPECT_EQ(words.find(text), std::string::npos) << text;
    }
}

// A sound run gives an empty string, not even the blank line that opens a section, so a caller can
// append the result as it stands. A total of 0 points makes no difference.
TEST(PointTallySection, NothingToSayWhenEveryPointKrigedSoundly) {
    EXPECT_EQ(pointTallySection(PointTally{}, 2601), "");
    EXPECT_TRUE(pointTallyParagraphs(PointTally{}, 2601).empty());
    EXPECT_EQ(pointTallySection(PointTally{}, 0), "");
}

}  // namespace
}  // namespace kestro::engine
