// The run's variogram stage: start values, the global estimate and its report
// records, the stop on too few lag classes, and an end-to-end fit to data
// simulated in the test from a known spherical model.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/stages/global_variogram.hpp"
#include "engine/core/stages/statistics.hpp"
#include "engine/core/variogram/estimate_variogram.hpp"
#include "engine/core/variogram/subsample_variogram.hpp"
#include "engine/core/variogram/variogram_report.hpp"
#include "engine/testing/simulated_spherical.hpp"
#include "engine/testing/test_files.hpp"
#include "platform/ui/testing/fake_session.hpp"

namespace kestro::engine {
namespace {

std::string blanks(std::size_t count) { return std::string(count, ' '); }

// A line feed at the end adds no empty entry, but one at the start does, so the records below,
// which begin with a line feed, give an empty first line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

TEST(VariogramReportLayout, TableAndRmseRecords) {
    kestro::fit::LagTable table;
    table.h = {0.5625, 1234.5, 1e12};
    table.g = {9.33333, 0.0, 2.5};
    table.w = {1.0, 1000.0000126, 1.4142136};
    const std::vector<double> fitted = {8.12346, 0.00004, -0.5};
    const std::string header = "\n" + blanks(10) + "Variogram Estimate\n" + blanks(10) + "h" + blanks(12) +
                               "gamma(h)" + blanks(12) + "weight" + blanks(12) + "fitted\n";
    // Numbers are right-aligned in 16 characters with four decimals: 0.5625 takes six and gets ten
    // blanks, 1234.5000 takes nine and gets seven. 1e12 would need 18 characters, hence the
    // asterisks, and 0.00004 rounds to 0.0000.
    const std::string rows = blanks(10) + "0.5625" + blanks(10) + "9.3333" + blanks(10) + "1.0000" +
                             blanks(10) + "8.1235\n" +
                             blanks(7) + "1234.5000" + blanks(10) + "0.0000" + blanks(7) + "1000.0000" +
                             blanks(10) + "0.0000\n" +
                             // too wide for F16.4: asterisks
                             std::string(16, '*') + blanks(10) + "2.5000" + blanks(10) + "1.4142" + blanks(9) +
                             "-0.5000\n";
    // G15.4: fixed form in 11 columns with 4 significant digits (its 4 trailing blanks dropped), else E15.4.
    EXPECT_EQ(variogramEstimateSection(table, fitted, 0.123449), header + rows + "\n" + blanks(10) + "RMSE  = " + blanks(5) + "0.1234\n");
    EXPECT_EQ(variogramEstimateSection(table, fitted, 999.0), header + rows + "\n" + blanks(10) + "RMSE  = " + blanks(6) + "999.0\n");
    // Below 0.1 the exponent form takes over: 0.0015 becomes 0.1500E-02, ten characters in a field
    // of 15, so five blanks.
    EXPECT_EQ(variogramEstimateSection(table, fitted, 0.0015), header + rows + "\n" + blanks(10) + "RMSE  = " + blanks(5) + "0.1500E-02\n");
    EXPECT_EQ(variogramEstimateSection(table, fitted, 12345.678), header + rows + "\n" + blanks(10) + "RMSE  = " + blanks(5) + "0.1235E+05\n");
}

TEST(VariogramReportLayout, TooFewLagsRecord) {
    EXPECT_EQ(tooFewLagsRecord(3), "\n" + blanks(11) + "Number of lags     3 cannot fit variogram\n" + blanks(11) +
                                       "Increase/Decrease hmax\n");
    EXPECT_EQ(tooFewLagsRecord(0), "\n" + blanks(11) + "Number of lags     0 cannot fit variogram\n" + blanks(11) +
                                       "Increase/Decrease hmax\n");
}

// A run context as the stages before this one leave it: settings, switches,
// data, statistics, a report file and the text window.
class StageFixture : public ::testing::Test {
protected:
    // The model keys start at 9 so that a test can tell a model left alone from one the stage
    // replaced, as CO becomes 0 and A1 becomes 24 in LocalVariogramGetsOnlyTheStartValues. Tests
    // change single settings through writableSettings before runStage.
    StageFixture() : run(session) {
        run.text = &session.text;
        run.report.open(folder.file("report.txt"));
        Settings& s = run.writableSettings();
        s.JCOMVAR = 1;
        s.MODTYP = 1;
        s.NLAG = 15;
        s.HMAX = 60.0f;
        s.TOLAG = 50.0f;
        s.IWEI = 1;
        s.RADIUS = 48.0f;
        s.CO = 9;
        s.C1 = 9;
        s.A1 = 9;
        s.C2 = 9;
        s.A2 = 9;
        s.ALFA = 0.5f;
    }

    // The limits start far outside the data, at 1e20 and -1e20, and close in on the smallest and
    // largest Z, so dataStatistics gets the data's own range.
    void setData(const std::vector<float>& X, const std::vector<float>& Y, const std::vector<float>& Z) {
        run.data.X = X;
        run.data.Y = Y;
        run.data.Z = Z;
        float low = 1e20f, high = -1e20f;
        for (const float z : Z) {
            low = std::min(low, z);
            high = std::max(high, z);
        }
        run.statistics = dataStatistics(Z, low, high);
    }

    // Switches and values are derived from the settings at this point, so setData and changes to
    // the settings have to come first. The report is committed before returning because reportText
    // reads it back from the disk.
    Flow runStage() {
        run.switches = deriveSwitches(run.settings());
        run.values = valuesFromSettings(run.settings());
        const Flow flow = estimateGlobalVariogram(run);
        run.report.commit();
        return flow;
    }

    std::string reportText() const { return testing::readFile(folder.file("report.txt")); }

    // Declaration order matters: run is built last, from session, and the fixture's constructor
    // then opens the report in folder. Destruction goes the other way, so session and folder
    // outlive the run that uses them.
    testing::CurrentDirectoryGuard directory;
    kestro::files::testing::TempFolder folder;
    kestro::ui::testing::FakeSession session;
    RunContext run;
};

TEST_F(StageFixture, TooFewLagClassesStopTheRun) {
    // Six points one apart, 3 lags of width 1.5: 3 classes keep two pairs or more.
    setData({0, 1, 2, 3, 4, 5}, {0, 0, 0, 0, 0, 0}, {1, 4, 2, 8, 5, 7});
    // The width is 6 / (3 + 1) = 1.5. The six points have 5, 4, 3, 2 and 1 pairs at distances 1 to
    // 5; without tolerance distance 1 falls in the first class, 2 in the second, 3 and 4 in the
    // third and 5 in the fourth, whose single pair is too few. Three classes are left where four
    // are needed.
    run.writableSettings().NLAG = 3;
    run.writableSettings().HMAX = 6.0f;
    run.writableSettings().TOLAG = 0.0f;
    ASSERT_EQ(runStage(), Flow::Stop);
    EXPECT_NE(kStopExitCode, 0);
    const std::string record = "\n" + blanks(11) + "Number of lags     3 cannot fit variogram\n" + blanks(11) +
                               "Increase/Decrease hmax\n";
    EXPECT_EQ(session.text.lines, linesOf(record));
    // The record and the box's text are the stop message the run ends its report with.
    std::vector<std::string> message = linesOf(record);
    message.push_back(" No. of Lags < 4, Cannot fit Variogram, increase/decrease max. distance");
    EXPECT_EQ(run.stopMessage(), message);
    ASSERT_EQ(session.boxes.size(), 1u);
    EXPECT_EQ(session.boxes[0].text, "No. of Lags < 4, Cannot fit Variogram, increase/decrease max. distance");
    EXPECT_EQ(session.boxes[0].title, "KESTRO");
    EXPECT_EQ(session.boxes[0].icon, ui::Icon::Stop);
    EXPECT_EQ(session.boxes[0].buttons, ui::Buttons::Ok);
}

TEST_F(StageFixture, TooManyLagsStopWithOurMessage) {
    setData({0, 1, 2, 3, 4, 5}, {0, 0, 0, 0, 0, 0}, {1, 4, 2, 8, 5, 7});
    run.writableSettings().NLAG = 2000000000;
    ASSERT_EQ(runStage(), Flow::Stop);
    ASSERT_EQ(session.text.lines.size(), 1u);
    EXPECT_NE(session.text.lines[0].find("NLAG = 2000000000"), std::string::npos);
    EXPECT_TRUE(session.boxes.empty());
}

TEST_F(StageFixture, WithoutJcomvarTheGivenModelStays) {
    setData({0, 1, 2, 3, 4, 5}, {0, 0, 0, 0, 0, 0}, {1, 4, 2, 8, 5, 7});
    // The model already holds the given 9s from valuesFromSettings, and the stage must leave them
    // and write nothing to the report.
    run.writableSettings().JCOMVAR = 0;
    ASSERT_EQ(runStage(), Flow::Continue);
    EXPECT_EQ(run.values.model.CO, 9.0f);
    EXPECT_EQ(run.values.model.A2, 9.0f);
    EXPECT_EQ(reportText(), "");
}

TEST_F(StageFixture, LocalVariogramGetsOnlyTheStartValues) {
    setData({0, 1, 2, 3, 4, 5}, {0, 0, 0, 0, 0, 0}, {1, 4, 2, 8, 5, 7});
    run.writableSettings().JLOCKRG = 1;
    run.writableSettings().NLAG = 3;  // would stop a global estimate
    ASSERT_EQ(runStage(), Flow::Continue);
    const float variance = run.statistics.VAR;
    EXPECT_FLOAT_EQ(variance, 7.5f);  // values 1 4 2 8 5 7: mean 4.5, squares 37.5 / 5
    EXPECT_EQ(run.values.model.CO, 0.0f);
    EXPECT_EQ(run.values.model.C1, variance);
    // With RADIUS at 48, the expected A1 is half of it and the expected A2 equals it.
    EXPECT_EQ(run.values.model.A1, 24.0f);
    EXPECT_EQ(run.values.model.C2, 1.2f * variance);
    EXPECT_EQ(run.values.model.A2, 48.0f);
    EXPECT_EQ(run.values.model.ALFA, 0.5f);
    EXPECT_EQ(reportText(), "");
    EXPECT_TRUE(session.boxes.empty());
}

// Points on a jittered 30 x 30 grid 4 apart, with values simulated from a
// spherical model through the Cholesky factor of their covariance.
// The stage on a fresh run over one simulated realisation; the fitted CO, C1, A1.
std::array<double, 3> fitRealisation(const testing::Simulated& points, const Settings& settings,
                                     const std::string& report) {
    // A session and run of its own keep this fit apart from the fixture's run, whose model the
    // test still checks after the loop.
    kestro::ui::testing::FakeSession session;
    RunContext run(session);
    run.writableSettings() = settings;
    run.switches = deriveSwitches(settings);
    run.values = valuesFromSettings(settings);
    run.data.X = points.X;
    run.data.Y = points.Y;
    run.data.Z = points.Z;
    run.statistics = dataStatistics(points.Z, -1e20f, 1e20f);
    run.report.open(report);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so compiles
    // only in functions returning void.
    EXPECT_EQ(estimateGlobalVariogram(run), Flow::Continue);
    return {run.values.model.CO, run.values.model.C1, run.values.model.A1};
}

TEST_F(StageFixture, FitToSimulatedSphericalDataComesCloseToTheModel) {
    // Spherical model C0 0.3, C1 1.2, A1 30 over about four ranges. One
    // realisation's fit scatters widely (about 0.15, 0.4 and 8 in the three
    // parameters), so each fit gets a loose band and the mean of eight a
    // narrower one.
    const testing::Simulated points = testing::simulateSpherical(0.3, 1.2, 30.0, 1u);
    setData(points.X, points.Y, points.Z);
    ASSERT_EQ(runStage(), Flow::Continue);
    // The first realisation, seed 1, ran on the fixture and opens the sum; seeds 2 to 8 add seven
    // more, which makes the eight divided by below.
    std::array<double, 3> sum{run.values.model.CO, run.values.model.C1, run.values.model.A1};
    for (unsigned seed = 2; seed <= 8; ++seed) {
        const auto fitted = fitRealisation(testing::simulateSpherical(0.3, 1.2, 30.0, seed), run.settings(),
                                           folder.file("report" + std::to_string(seed) + ".txt"));
        EXPECT_NEAR(fitted[0], 0.3, 0.25) << "seed " << seed;
        EXPECT_NEAR(fitted[1], 1.2, 0.6) << "seed " << seed;
        EXPECT_NEAR(fitted[2], 30.0, 12.0) << "seed " << seed;
        for (std::size_t k = 0; k < 3; ++k) sum[k] += fitted[k];
    }
    // Averaging eight fits shrinks the scatter by the square root of 8, about 2.83: 0.15, 0.4 and
    // 8 become roughly 0.05, 0.14 and 2.8, just inside these bands.
    EXPECT_NEAR(sum[0] / 8, 0.3, 0.08);
    EXPECT_NEAR(sum[1] / 8, 1.2, 0.15);
    EXPECT_NEAR(sum[2] / 8, 30.0, 3.0);

    EXPECT_NEAR(run.values.model.CO, 0.3, 0.25);
    EXPECT_NEAR(run.values.model.C1, 1.2, 0.6);
    EXPECT_NEAR(run.values.model.A1, 30.0, 12.0);
    EXPECT_EQ(run.values.model.C2, 1.2f * run.statistics.VAR);  // start values for what the model does not use
    EXPECT_EQ(run.values.model.A2, 48.0f);
    EXPECT_TRUE(session.boxes.empty());
    EXPECT_TRUE(session.text.lines.empty());

    // The report's rows hold the lag table of a plain loop over pairs.
    const std::vector<std::string> lines = linesOf(reportText());
    ASSERT_GE(lines.size(), 3u + 4u + 2u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], blanks(10) + "Variogram Estimate");
    // Three lines precede the rows (empty, title, column heads) and two follow (empty, RMSE). A
    // report of 21 lines therefore has 16 rows, at indices 3 to 18.
    const std::size_t rows = lines.size() - 5;
    ASSERT_EQ(lines[rows + 3], "");
    EXPECT_EQ(lines[rows + 4].substr(0, 18), blanks(10) + "RMSE  = ");

    // Distances in 32-bit arithmetic, as the classes are defined: lag width
    // 60 / 16 = 3.75 and tolerance half of it, both exact.
    const float width = 3.75f, tolerance = 1.875f, cutOff = 15.5f * width;
    // Index k - 1 holds class k. Seventeen are enough: at the cut-off, 15.5 * 3.75 = 58.125, the
    // upper class is (58.125 + 1.875) / 3.75 + 1 = 17.
    std::vector<double> count(17), dsum(17), gsum(17);
    for (std::size_t i = 0; i < points.X.size(); ++i)
        for (std::size_t j = i + 1; j < points.X.size(); ++j) {
            const float dx = points.X[j] - points.X[i], dy = points.Y[j] - points.Y[i];
            const float squared = dx * dx + dy * dy;
            if (squared > cutOff * cutOff) continue;
            const float d = std::sqrt(squared);
            const double dz = double(points.Z[j]) - points.Z[i];
            // Neighbouring classes overlap by the tolerance, so a pair can count twice: for d = 10
            // the quotients are 2.17 and 3.17, hence classes 3 and 4. Below d = 1.875 the first
            // quotient is negative but not under -0.5; the cast cuts it to 0 and lo is 1.
            const long lo = std::max(1L, static_cast<long>((d - tolerance) / width) + 1);
            const long hi = std::min(17L, static_cast<long>((d + tolerance) / width) + 1);
            for (long k = lo; k <= hi; ++k) {
                count[k - 1] += 1;
                dsum[k - 1] += d;
                // Half the squared difference is one pair's contribution to gamma; dividing by the
                // count comes later, at the comparison.
                gsum[k - 1] += 0.5 * dz * dz;
            }
        }
    std::size_t row = 3;
    for (std::size_t k = 0; k < 17; ++k) {
        // Classes with fewer than two pairs have no row in the report, so row moves on for the
        // others alone and the last check finds neither missing nor extra rows.
        if (count[k] < 2) continue;
        ASSERT_LT(row, rows + 3);
        const std::string& line = lines[row++];
        ASSERT_EQ(line.size(), 64u) << line;
        EXPECT_NEAR(std::stod(line.substr(0, 16)), dsum[k] / count[k], 2e-4) << line;
        EXPECT_NEAR(std::stod(line.substr(16, 16)), gsum[k] / count[k], 2e-4) << line;
        EXPECT_NEAR(std::stod(line.substr(32, 16)), std::sqrt(count[k]), 2e-4) << line;
        // Capping r at 1 makes the model flat beyond A1: 1.5 - 0.5 = 1 gives CO + C1. At half the
        // range the factor is 0.75 - 0.0625 = 0.6875.
        const double r = std::min(1.0, (dsum[k] / count[k]) / double(run.values.model.A1));
        const double model = run.values.model.CO + run.values.model.C1 * (1.5 * r - 0.5 * r * r * r);
        EXPECT_NEAR(std::stod(line.substr(48, 16)), model, 1e-3) << line;
    }
    EXPECT_EQ(row, rows + 3);
}

TEST_F(StageFixture, LargeDataAreEstimatedOnTheRunsSubset) {
    testing::Simulated points;
    for (int k = 0; k < 10050; ++k) {
        // Positions are distinct: k runs along rows of 101, which makes 99 full rows and 51 points
        // in the last.
        points.X.push_back(static_cast<float>(k % 101));
        points.Y.push_back(static_cast<float>(k / 101));
        points.Z.push_back(static_cast<float>(std::sin(k * 0.37) + 0.01 * (k % 101)));
    }
    setData(points.X, points.Y, points.Z);
    run.generator.seed(5, 6, 7, 8);
    // The copy must be taken after seeding and before the stage runs, so that both generators draw
    // the same numbers.
    numeric::CombinedGenerator copy = run.generator;
    ASSERT_EQ(runStage(), Flow::Continue);

    const PointSubset subset = drawVariogramSubset(points.X, points.Y, points.Z, copy);
    VariogramOptions options;
    // These repeat the fixture's NLAG, HMAX, TOLAG and IWEI by hand; a change there has to be made
    // here too.
    options.lags = {15, 60.0f, 50.0f, 1};
    options.model = fit::ModelSettings{1, 0, 0, 0, 0, 0, 0};
    VariogramFitState state;
    const VariogramEstimate expected = estimateVariogram(subset.X, subset.Y, subset.Z, options, state);
    ASSERT_EQ(expected.status, VariogramStatus::ok);
    EXPECT_EQ(run.values.model.CO, expected.model.CO);
    EXPECT_EQ(run.values.model.C1, expected.model.C1);
    EXPECT_EQ(run.values.model.A1, expected.model.A1);
    // The run's generator moved on by one draw per point.
    EXPECT_EQ(run.generator.next(), copy.next());
}

}  // namespace
}  // namespace kestro::engine
