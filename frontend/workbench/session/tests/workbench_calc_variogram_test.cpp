// Computing the experimental variogram: the request written, earlier results
// removed before pairstat starts, the checks in their order, and the lag
// table taken over only after a good read.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "frontend/state/shared/shared_values.hpp"
#include "frontend/workbench/session/fit_module.hpp"
#include "frontend/workbench/session/testing/workbench_session_files.hpp"
#include "frontend/workbench/testing/fit_module_setup.hpp"

namespace {

using namespace kestro::workbench;

// The procedures over fake controls, with pairstat standing in as the
// files it leaves; it records what it found.
struct CalcSetup : kestro::workbench::testing::FitModuleSetup {
    // Sets up a calculation that succeeds; a test then changes only what it is about.
    CalcSetup() {
        controls.dataFile = "/data/soil.txt";
        shared.lagCount = 12;
        // Looks at the folder before writing to it, so the flag tells what pairstat would have
        // found at its start. The table and the switches are read when it runs, so a test may
        // change them after construction. It holds `this`, so it belongs to this one object.
        host.pairstat = [this] {
            requestSeen = folder.read("variogen");
            earlierResultsGone = !folder.exists("variogram") && !folder.exists("variofitted");
            if (writeTable) folder.write("variogram", table);
            if (writeFitted) folder.write("variofitted", kestro::workbench::testing::nineFittedBlocks());
            return true;
        };
    }


    std::string table = kestro::workbench::testing::kLagTable;
    bool writeTable = true, writeFitted = true;
    std::string requestSeen;
    bool earlierResultsGone = false;
};

// Gives the tests direct use of the setup's members; the failure test below builds its own
// CalcSetup for each case instead.
class CalcVariogram : public ::testing::Test, public CalcSetup {};

TEST_F(CalcVariogram, WritesTheRequestRunsPairstatAndLoadsTheChosenBlock) {
    // Without these two files earlierResultsGone would be true even if nothing had been deleted.
    folder.write("variogram", "an earlier table\n");
    folder.write("variofitted", "earlier fits\n");
    controls.maxDistanceTicked = true;
    controls.maxDistance = "75.5";
    controls.lagCount = "500";  // the most the workbench asks for
    controls.lagTolerance = "12.5";
    // The four column numbers and the -99 reappear in the request in this order.
    host.main = {"4", "1", "2", "4", "-99", false};
    EXPECT_TRUE(fit.calculateVariogram());
    EXPECT_EQ(host.take(), std::vector<std::string>{});
    EXPECT_EQ(host.pickedFile, "/data/soil.txt");
    EXPECT_TRUE(earlierResultsGone);
    // Items followed by another on the same line fill 14 characters: " 4 " takes 3 and 11 blanks,
    // " 75.5 " takes 6 and 8 blanks. The last item of a line is not padded.
    const std::string zone(11, ' ');
    EXPECT_EQ(requestSeen, "/data/soil.txt\r\n"
                           " 4 " + zone + " 1 " + zone + " 2 " + zone + " 4 \r\n"
                           "-99 \r\n"
                           " 75.5 " + std::string(8, ' ') + " 500 \r\n"
                           " 12.5 \r\n");
    EXPECT_EQ(shared.maxLagDistance, 75.5);
    EXPECT_TRUE(data.computed);
    EXPECT_TRUE(data.loaded);
    // The 500 lags asked for give way to the four classes the table really holds.
    EXPECT_EQ(shared.lagCount, 4);
    EXPECT_EQ(data.rows, 4);
    EXPECT_EQ(data.extremes.h1, 10.0);
    EXPECT_EQ(data.extremes.g2, 2.0);
    EXPECT_EQ(data.fewestPairs, 12.0);
    EXPECT_EQ(data.mostPairs, 100.0);
    EXPECT_EQ(data.table.sd[1], 1.0e-10);  // 0 and just below 0 are floored
    EXPECT_EQ(data.table.sd[2], 1.0e-10);
    EXPECT_EQ(data.table.w[3], 10.0);      // the block's weights replace the table's
    // Busy is switched on once and off once over the whole calculation.
    EXPECT_EQ(controls.busy, (std::vector<bool>{true, false}));
    // The second parameter of the loaded block, 1.9, as the value box shows it.
    EXPECT_EQ(controls.value[1], "1.900");
}

TEST_F(CalcVariogram, WithoutAMaximumDistanceTheRequestAsksForNone) {
    controls.maxDistance = "75.5";  // not ticked
    fit.calculateVariogram();
    // The text searched for is 10 characters long, two line breaks of 2 and "-9999 " of 6, so the
    // three characters taken open the next line, where the maximum distance stands.
    EXPECT_EQ(requestSeen.substr(requestSeen.find("\r\n-9999 \r\n") + 10, 3), " 0 ");
    EXPECT_EQ(shared.maxLagDistance, 0.0);
}

TEST_F(CalcVariogram, LagWeightsByTheWorkbenchsSchemeWithTheVarianceFloored) {
    writeFitted = false;  // no block replaces them
    // The pairs and variances of kLagTable, with the second and third variance already raised to
    // the floor.
    const double pairs[] = {12, 30, 100, 48}, variance[] = {0.25, 1e-10, 1e-10, 4.0};
    for (int scheme = 0; scheme <= 3; ++scheme) {
        SCOPED_TRACE(scheme);
        controls.weighting = scheme;
        EXPECT_TRUE(fit.calculateVariogram());
        // Exactly one message is expected in each pass, so take has to empty the list as well;
        // otherwise the second pass would find two.
        ASSERT_EQ(host.take().size(), 1u);  // there are no fitted models to load
        EXPECT_EQ(shared.weightType, scheme);
        EXPECT_FALSE(data.loaded);
        for (std::size_t i = 0; i < 4; ++i) {
            // Indexed by the scheme. For the fourth class, with 48 pairs and a variance of 4, the
            // weights are 1, 6.928, 0.25 and 1.732.
            const double expected[] = {1.0, std::sqrt(pairs[i]), 1.0 / variance[i], std::sqrt(pairs[i]) / variance[i]};
            EXPECT_DOUBLE_EQ(data.table.w[i], expected[scheme]) << i;
        }
    }
    // The table still holds the weights of the last pass, scheme 3, where the floored variance
    // makes the factor 1e10.
    EXPECT_DOUBLE_EQ(data.table.w[1], std::sqrt(30.0) * 1e10);
}

TEST(CalcVariogramFailures, EachStopsWithItsMessageAndKeepsTheEarlierTable) {
    // One way to fail: `arrange` spoils a setup that would otherwise succeed, and pairstatRuns
    // tells whether the failure comes only after the start was tried.
    struct Case {
        const char* name;
        std::function<void(CalcSetup&)> arrange;
        std::string message;   // how it begins
        std::string naming;    // what else it says, if anything
        bool pairstatRuns;
    };
    // Two limits are tried one step past the edge: "/" and 200 letters make 201 characters, and
    // 501 lags is one more than the 500 accepted above. The table that cannot be deleted is a
    // folder with another folder inside, which a plain remove refuses.
    const Case cases[] = {
        {"no data file", [](CalcSetup& t) { t.controls.dataFile.clear(); }, "Select a data file first", "", false},
        {"a data file name pairstat would cut", [](CalcSetup& t) { t.controls.dataFile = "/" + std::string(200, 'd'); },
         "Error, Data file is longer than 200 characters", "move or rename it", false},
        {"a data file name over two lines", [](CalcSetup& t) { t.controls.dataFile = "/data/soil\n.txt"; },
         "Error, Data file holds a line break", "", false},
        {"too many lags", [](CalcSetup& t) { t.controls.lagCount = "501"; }, "No. lags should be < 500", "", false},
        {"no program folder", [](CalcSetup& t) { t.host.folderAvailable = false; },
         "Cannot change to the program folder ", "; check that it exists", false},
        {"earlier table cannot be deleted",
         [](CalcSetup& t) { std::filesystem::create_directories(t.folder.file("variogram") / "held"); },
         "The earlier result ", "variogram cannot be deleted", false},
        {"pairstat cannot start", [](CalcSetup& t) { t.host.pairstat = [] { return false; }; },
         "Error executing Pairstat.exe", "", true},
        {"pairstat writes no table", [](CalcSetup& t) { t.writeTable = false; }, "Error calculating semivariogram",
         "", true},
        {"no class kept", [](CalcSetup& t) { t.table = " 0\n 1E21 -1E21\n 1E21 -1E21\n"; },
         "Error in variogram calculation", "", true},
        {"a damaged table", [](CalcSetup& t) { t.table = " 2\n 1 2\n 1 2\n 1 1 1 4\n"; }, "Error reading file ",
         "variogram: line 5: the file ends before a lag class", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new setup for each case, so no files, messages or run counts carry over.
        CalcSetup t;
        // A count that none of the tables here would give, so finding it unchanged shows that the
        // earlier table was kept.
        t.data.rows = 7;
        c.arrange(t);
        EXPECT_FALSE(t.fit.calculateVariogram());
        const std::vector<std::string> shown = t.host.take();
        ASSERT_EQ(shown.size(), 1u);
        // Searching backwards from position 0 can only match at the start, so this checks how the
        // message begins.
        EXPECT_EQ(shown[0].rfind(c.message, 0), 0u) << shown[0];
        EXPECT_NE(shown[0].find(c.naming), std::string::npos) << shown[0];
        // A start that fails counts as a run too, so 0 means that a check stopped the calculation
        // beforehand.
        EXPECT_EQ(t.host.pairstatRuns, c.pairstatRuns ? 1 : 0);
        EXPECT_FALSE(t.data.computed);
        EXPECT_EQ(t.data.rows, 7);
        // Still the 12 set by CalcSetup; only a good read replaces it with the number of classes.
        EXPECT_EQ(t.shared.lagCount, 12);
        // Some cases may stop before the busy state is touched; where it was, the last change has
        // to be to off.
        if (!t.controls.busy.empty()) {
            EXPECT_FALSE(t.controls.busy.back());
        }
    }
}

}  // namespace
