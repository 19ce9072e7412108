// Whole runs in this process with a recording session: the data intake's
// messages and the lag table file as the workbench reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "auxiliary/pairstat/lib/pairstat_main.hpp"
#include "auxiliary/pairstat/testing/output_text.hpp"
#include "platform/files/testing/temp_folder.hpp"
#include "platform/ui/testing/fake_session.hpp"

namespace kestro::pairstat {
namespace {

using testing::numbersOf;

// Calls runPairstat directly and judges it by the lines a fake session records and by the files it
// writes. The fixture makes a temporary folder the working directory, so the bare names in the
// requests resolve there, and goes back when the test ends. Tests write variogen and a data file
// first, then call run(), then look at session and folder.
class PairstatRun : public ::testing::Test {
protected:
    PairstatRun() : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder.path());
    }
    // Runs before the members are destroyed, so the process has left the folder by the time folder
    // itself goes.
    ~PairstatRun() override { std::filesystem::current_path(m_previous); }

    int run() { return runPairstat(session); }
    bool shown(const std::string& line) const {
        const auto& lines = session.text.lines;
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    kestro::files::testing::TempFolder folder;
    kestro::ui::testing::FakeSession session;

private:
    std::filesystem::path m_previous;
};

std::string dataRecords(int count) {
    std::ostringstream text;
    for (int i = 0; i < count; ++i) {
        // The values run from 0 to 6, above the code -1, so no record is dropped and the count in
        // the file is the count kept. Record 30 is "110 630 2".
        text << (i * 37) % 1000 << ' ' << (i * 91) % 700 << ' ' << (i % 13) * 0.5 << '\n';
    }
    return text.str();
}

TEST_F(PairstatRun, SamplingMessageAboveTenThousandRecords) {
    struct Case {
        int records;
        const char* message;  // nullptr: no sampling
    };
    // 10,000 of 10,003 is 99.97 %, which rounds to 100.0 and is too wide for four characters,
    // hence the asterisks as in Fortran output; 10,000 of 10,006 is 99.94 % and shows as 99.9.
    for (const Case& c : {Case{10000, nullptr}, Case{10003, " Sampling data ... **** %"},
                          Case{10006, " Sampling data ... 99.9 %"}}) {
        SCOPED_TRACE(c.records);
        folder.write("variogen", "field.dat\n3 1 2 3\n-1\n300 10\n50\n");
        folder.write("field.dat", dataRecords(c.records));
        // The session outlives the loop pass, so lines of the previous run would otherwise count
        // for this one.
        session.text.lines.clear();
        EXPECT_EQ(run(), kSuccessExitCode);
        const bool sampled = std::any_of(
            session.text.lines.begin(), session.text.lines.end(),
            [](const std::string& line) { return line.find("Sampling") != std::string::npos; });
        EXPECT_EQ(sampled, c.message != nullptr);
        if (c.message) {
            EXPECT_TRUE(shown(c.message));
        }
        EXPECT_TRUE(shown(" Reading data ..."));
        // The request gives a maximum distance of 300, so none has to be found.
        EXPECT_FALSE(shown(" Finding  max. distance ..."));
    }
    EXPECT_EQ(session.valuesAsked, 0);
    EXPECT_EQ(session.exitMode, ui::ExitMode::CloseAtOnce);
}

TEST_F(PairstatRun, LagTableFileFromAHandWorkedFixture) {
    // Five points on a line (the pair-binning fixture), a header line, a
    // value equal to the code and one 32-bit-equal to it, both dropped.
    folder.write("variogen", "points.txt  \r\n3, 2, 3, 1\n-99\n4 3\n0\n");
    // Near 99 neighbouring 32-bit reals lie about 7.6e-6 apart, so -98.9999999 becomes -99
    // exactly. Either dropped point, at 2.5 or 0.5, would add pairs and change the numbers below.
    folder.write("points.txt",
                 "value x y\n0 0 0\n1 1 0\n-99 2.5 0\n3 2 0\n6 3 0\n-98.9999999 0.5 0\n10 4 0\n");
    ASSERT_EQ(run(), kSuccessExitCode);
    const auto lines = testing::linesOf(folder.read("variogram"));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(numbersOf(lines[0]), std::vector<double>{2});
    EXPECT_EQ(numbersOf(lines[1]), (std::vector<double>{1.0, 2.0}));
    // The values along the line are 0, 1, 3, 6, 10. One step apart they differ by 1, 2, 3, 4, and
    // half the squares, 0.5 + 2 + 4.5 + 8 = 15, over 4 pairs give 3.75. Two steps apart they
    // differ by 3, 5, 7: 4.5 + 12.5 + 24.5 = 41.5 over 3 pairs.
    EXPECT_EQ(numbersOf(lines[2]), (std::vector<double>{3.75, 41.5 / 3}));
    // Distance, semivariance, variance of the half squares (mean square 88.5 / 4 less the squared
    // mean) and pair count.
    EXPECT_EQ(numbersOf(lines[3]), (std::vector<double>{1.0, 3.75, 88.5 / 4 - 3.75 * 3.75, 4}));
    const std::vector<double> second = numbersOf(lines[4]);
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(second[0], 2.0);
    EXPECT_EQ(second[1], 41.5 / 3);
    // Thirds are not exact in binary, so the subtraction may round differently here than in the
    // program.
    EXPECT_NEAR(second[2], 776.75 / 3 - (41.5 / 3) * (41.5 / 3), 1e-12);
    EXPECT_EQ(second[3], 3.0);
    // Nine blocks of code, count, parameters, errors, rows and both rows:
    // 6 lines each plus 3, 3, 3, 3, 4, 4, 4, 5, 5 parameters.
    const std::string fitted = folder.read("variofitted");
    EXPECT_EQ(std::count(fitted.begin(), fitted.end(), '\n'), 9 * 6 + 34);
}

}  // namespace
}  // namespace kestro::pairstat
