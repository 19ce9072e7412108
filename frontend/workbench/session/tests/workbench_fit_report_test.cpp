// The fit report byte for byte, and the save: the hand-back first, nothing
// written when the dialog is cancelled, a message when the file cannot be made.
#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/state/shared/shared_values.hpp"
#include "frontend/workbench/session/fit_module.hpp"
#include "frontend/workbench/session/fit_report.hpp"
#include "frontend/workbench/testing/fit_module_setup.hpp"

namespace {

using namespace kestro::workbench;

// Sets up a three-class fit whose statistics can be worked out by hand, saves its report through
// the module and compares the written file with the expected text. The host stands in for the
// window: it supplies the dialog's answer and records hand-backs, proposed names and messages,
// while a temporary folder receives the file. fitReportLines is also called directly, on reports
// filled in by hand, for the lines that change with the model and the weighting scheme.
class FitReportSave : public ::testing::Test, protected kestro::workbench::testing::FitModuleSetup {
protected:
    // Linear with sill, C0 0, C1 1, A1 10, against 0.2, 0.6, 1.0 at 2, 5, 10:
    // only the middle class misses, by 0.1. SSE 0.01, RMSE sqrt(0.01 / 3) =
    // 0.057735, AIC 3 ln 0.01 + 6 = -7.81551; weighted by sqrt(25) = 5 the
    // miss gives 0.25.
    FitReportSave() {
        shared.modelNumber = 4;
        shared.parameterCount = 3;
        // Differs from controls.weighting below, so finding 1 here after a save shows that the
        // scheme was taken from the list.
        shared.weightType = 0;
        data.rows = 3;
        // The pair counts are perfect squares, so weighting by their root gives exactly 4, 5 and
        // 6.
        const double h[] = {2, 5, 10}, gamma[] = {0.2, 0.6, 1.0}, pairs[] = {16, 25, 36}, sd[] = {0.25, 0.5, 1.0};
        for (std::size_t i = 0; i < 3; ++i) {
            data.table.h[i] = h[i];
            data.table.gamma[i] = gamma[i];
            data.table.pairs[i] = pairs[i];
            data.table.sd[i] = sd[i];
        }
        data.p = {0, 1, 10, 0, 0};
        controls.weighting = 1;
    }

};

// Pads an item to the report's 14-character zone: "C0" gets 12 blanks. An item longer than 14
// would wrap the unsigned subtraction and make the string constructor throw.
std::string zone(const std::string& item) { return item + std::string(14 - item.size(), ' '); }

TEST_F(FitReportSave, TheReportByteForByte) {
    host.reportNames = {folder.file("fit one.txt").string()};
    fit.saveReport();
    EXPECT_EQ(host.transfers, 1);
    // The dialog is offered this name, but the file goes to the one it returns.
    EXPECT_EQ(host.reportRequests, std::vector<std::string>{"variogram.txt"});
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(shared.weightType, 1);
    const std::string expected =
        "\r\n"
        "Type of weighting     : No. of pairs\r\n"
        "\r\n"
        "\r\n"
        "No. data              :  3 \r\n"
        "No. parameters        :  3 \r\n"
        "Variogram Model       : Linear with sill\r\n"
        "\r\n"
        "\r\n" +
        zone("Parameters") + "Value\r\n" +
        zone("C0") + "0\r\n" +
        zone("C1") + "1.000\r\n" +
        zone("A1") + "10.00\r\n"
        "Unweighted\r\n"
        "    SSE  = 0.01000\r\n"
        "    RMSE = 0.05774\r\n"
        "    AIC  = -7.816\r\n"
        "\r\n"
        "\r\n"
        "Weighted\r\n"
        "    SSE  = 0.2500\r\n"
        "\r\n"
        "\r\n"
        "\r\n" +
        zone("Distance") + zone("Gamma") + zone("Fitted") + zone("No_pairs") + "Std_dev\r\n" +
        zone("2.000") + zone("0.2000") + zone("0.2000") + zone(" 16 ") + "0.2500\r\n" +
        zone("5.000") + zone("0.6000") + zone("0.5000") + zone(" 25 ") + "0.5000\r\n" +
        zone("10.00") + zone("1.000") + zone("1.000") + zone(" 36 ") + "1.000\r\n";
    EXPECT_EQ(folder.read("fit one.txt"), expected);
    // Saving also leaves the fitted values and weights in the table: 0 + 1 * 5 / 10 = 0.5 and
    // sqrt(36) = 6.
    EXPECT_EQ(data.table.fitted[1], 0.5);
    EXPECT_EQ(data.table.w[2], 6.0);
}

// The model decides what the fourth parameter is called, and the count decides where the list
// stops: model 8 with a count of 4 ends at C2.
TEST_F(FitReportSave, ParameterNamesFollowTheModel) {
    const struct {
        int model, count;
        std::vector<std::string> names;
    } cases[] = {{5, 4, {"C0", "C1", "A1", "Alfa"}}, {7, 4, {"C0", "C1", "A1", "Alfa"}},
                 {8, 5, {"C0", "C1", "A1", "C2", "A2"}}, {8, 4, {"C0", "C1", "A1", "C2"}}};
    for (const auto& c : cases) {
        FitReport report;
        report.modelNumber = c.model;
        report.parameterCount = c.count;
        const std::vector<std::string> lines = fitReportLines(report);
        // Ten lines come before the first parameter, the "Parameters" heading being lines[9]. The
        // report's values are left at their defaults, hence the "0".
        for (std::size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(lines[10 + i], zone(c.names[i]) + "0") << c.model;
        // The statistics heading directly after the last expected name rules out a surplus
        // parameter line.
        EXPECT_EQ(lines[10 + c.names.size()], "Unweighted");
    }
    // A scheme without a name ends the line after the label, with no empty line after it.
    FitReport unnamed;
    unnamed.weightType = -1;
    EXPECT_EQ(fitReportLines(unnamed)[1], "Type of weighting     : ");
    EXPECT_EQ(fitReportLines(unnamed)[3], "No. data              :  0 ");
}

TEST_F(FitReportSave, ACancelledDialogWritesNothingAfterTheHandBack) {
    host.reportNames = {std::nullopt};
    // The proposed name is relative, so a file written in spite of the cancel would land in the
    // working directory, not in the test folder; both are checked.
    const auto before = std::filesystem::current_path();
    fit.saveReport();
    EXPECT_EQ(host.transfers, 1);
    EXPECT_FALSE(std::filesystem::exists(before / "variogram.txt"));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(FitReportSave, AFileThatCannotBeMadeIsNamedInAMessage) {
    // A directory already holding the chosen name makes creating the file fail.
    std::filesystem::create_directories(folder.file("reports.txt"));
    host.reportNames = {folder.file("reports.txt").string()};
    fit.saveReport();
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_NE(host.shown[0].find("reports.txt"), std::string::npos) << host.shown[0];
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("reports.txt")));
}

}  // namespace
