// The engine's own variogram estimate inside a whole run: the fitted model
// reaches the report's model section, and too few lag classes stop the run.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/testing/run_fixture.hpp"
#include "engine/testing/simulated_spherical.hpp"

namespace kestro::engine::testing {
namespace {

class VariogramRun : public RunFixture {
protected:
    // The value after "<label> =" on the report's parameter line.
    double reportedParameter(const std::string& report, const std::string& label) {
        const std::string key = label + " = ";
        const auto at = report.find(key, report.find("PARAMETERS :"));
        EXPECT_NE(at, std::string::npos) << label;
        double value = 0;
        std::istringstream(report.substr(at + key.size())) >> value;
        return value;
    }
};

TEST_F(VariogramRun, FittedSphericalModelIsReportedAndKrigedWith) {
    const Simulated field = simulateSpherical(0.3, 1.2, 30.0, 11u);
    {
        std::ofstream data(folder.file("data.txt"));
        for (std::size_t k = 0; k < field.Z.size(); ++k)
            data << field.X[k] << ' ' << field.Y[k] << ' ' << field.Z[k] << '\n';
    }
    set("jcomvar", "1");
    set("nlag", "15");
    set("hmax", "60");
    set("dstinc", "20");
    set("maxpts", "30");
    writeControl();
    ASSERT_EQ(run(), 0);
    const std::string report = readFile(folder.file("report.txt"));
    ASSERT_NE(report.find("Variogram Estimate"), std::string::npos);
    // One realisation: loose bands around the model it was drawn from.
    EXPECT_NEAR(reportedParameter(report, "C0"), 0.3, 0.25);
    EXPECT_NEAR(reportedParameter(report, "C1"), 1.2, 0.6);
    EXPECT_NEAR(reportedParameter(report, "A1"), 30.0, 12.0);
    // The estimate stands before the model section, which reports the fit.
    EXPECT_LT(report.find("RMSE  ="), report.find("Variogram Model : SPHERICAL"));
    EXPECT_TRUE(session.boxes.empty());
}

TEST_F(VariogramRun, TooFewLagClassesStopTheWholeRun) {
    set("jcomvar", "1");
    set("nlag", "3");
    set("hmax", "6");
    writeControl();
    EXPECT_NE(run(), 0);
    ASSERT_EQ(session.boxes.size(), 1u);
    EXPECT_EQ(session.boxes[0].text,
              "No. of Lags < 4, Cannot fit Variogram, increase/decrease max. distance");
    EXPECT_EQ(session.boxes[0].title, "KESTRO");
    const std::string report = readFile(folder.file("report.txt"));
    EXPECT_NE(report.find("cannot fit variogram"), std::string::npos) << report;
    EXPECT_EQ(report.find("Variogram Model"), std::string::npos);
    EXPECT_FALSE(session.exitQuestion.has_value());
    EXPECT_FALSE(exists("out.kov"));
}

}  // namespace
}  // namespace kestro::engine::testing
