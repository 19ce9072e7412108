// Local-variogram runs of the built engine, headless in a temporary folder.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/closing_summary.hpp"
#include "engine/testing/cosine_field.hpp"
#include "engine/testing/test_files.hpp"
#include "platform/files/testing/built_program.hpp"

namespace {

using kestro::engine::testing::closingSummary;
using kestro::engine::testing::readFile;
using kestro::engine::testing::SpectralField;
using kestro::files::testing::TempFolder;
using kestro::engine::testing::uniformScatter;
using kestro::engine::testing::writeFile;

// The macro is wrapped in std::string so that + joins two strings; run() puts the resulting path
// between single quotes in a shell command.
const std::string kEngine = std::string(KESTRO_BIN_DIR) + "/KestroEngine";

// Splits at '\n' only, so a '\r' would stay at the end of its line. A final newline adds no empty
// last element and empty text gives no lines, which lets the tests compare line counts with record
// counts directly.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

// Reading stops at the first token that is not a number: "1 2 abc 3" gives {1, 2}, and a line of
// column names gives an empty vector. Callers that index the result therefore depend on the line's
// form.
std::vector<double> numbers(const std::string& line) {
    std::vector<double> values;
    std::istringstream in(line);
    for (double v; in >> v;) values.push_back(v);
    return values;
}

// Takes a copy, so sorting leaves the caller's order alone. The values must not be empty, since
// the even branch would then index before the start; for {4, 1, 3, 2} it gives 0.5 * (2 + 3) =
// 2.5.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

class LocalVariogramRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kestro::files::testing::builtProgramPresent(kEngine)) return;
    }

    // Values are kept as the text that goes into the control file, so string values carry their
    // own quotes. A test changes entries before run(); GoogleTest builds a new fixture for each
    // test, so a change does not reach the next one.
    std::map<std::string, std::string> keys = {
        {"title", "'Local variogram'"}, {"datfil", "'data.txt'"}, {"outdir", "''"}, {"repfil", "'report.txt'"},
        {"outfil", "'kriged.txt'"}, {"parfil", "'parameter.txt'"}, {"numcol", "3"}, {"icol_x", "1"},
        {"icol_y", "2"}, {"icol_z", "3"}, {"jordkrg", "1"}, {"jpntkrg", "1"}, {"jlockrg", "1"}, {"nest", "10"},
        {"dstinc", "10"}, {"valmis", "-9999"}, {"jsetint", "0"}, {"jsetrad", "1"}, {"radius", "20"},
        {"minpts", "10"}, {"maxpts", "120"}, {"sigsqr", "0"}, {"isomod", "1"}, {"modtyp", "1"}, {"jcomvar", "1"},
        {"nlag", "10"}, {"hmax", "0"}, {"tolag", "50"}, {"iwei", "1"}, {"jigraph", "0"}, {"jimap", "0"},
        {"CO", "0"}, {"C1", "1"}, {"A1", "10"}, {"C2", "1"}, {"A2", "1"}, {"Alfa", "1"}, {"itrend", "0"},
        {"igrids", "0"}, {"gridfile", "''"},
    };

    // The engine started with the control file, standard input closed.
    int run() {
        std::string control = "$kcf\r\n";
        for (const auto& [key, value] : keys) control += key + "= " + value + "\r\n";
        writeFile(folder.file("control.txt"), control + "$end\r\n");
        // The cd makes the relative names in the control file, such as data.txt, resolve inside
        // the temporary folder. Both output streams go to one file, so output() also shows error
        // text.
        const std::string command = "cd '" + folder.path().string() + "' && KESTRO_HEADLESS=1 '" + kEngine +
                                    "' control.txt < /dev/null > stdout.txt 2>&1";
        // std::system returns a wait status, not the exit code, so it has to be decoded. If the
        // shell could not be started or was ended by a signal, the result is -1, which no normal
        // exit gives.
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void writeData(const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z) {
        std::ostringstream text;
        text << "x y value\n";
        // Nine significant digits are enough to bring any float back unchanged from its decimal
        // text. The loop runs over z, so x and y must be at least as long.
        text.precision(9);
        for (std::size_t i = 0; i < z.size(); ++i) text << x[i] << ' ' << y[i] << ' ' << z[i] << '\n';
        writeFile(folder.file("data.txt"), text.str());
    }

    // Records of the kriged output file after its header: number, x, y, prediction, error.
    std::vector<std::vector<double>> krigedRecords() const {
        std::vector<std::vector<double>> records;
        const auto all = lines(readFile(folder.file("kriged.txt")));
        // Starts at 1 to pass over the header, so records[0] is the first predicted point; an
        // empty file gives no records.
        for (std::size_t i = 1; i < all.size(); ++i) records.push_back(numbers(all[i]));
        return records;
    }

    std::string output() const { return readFile(folder.file("stdout.txt")); }

    TempFolder folder;
};

// A short-range field in the west half and a long-range one in the east:
// the ranges fitted in the neighbourhoods follow the change.
TEST_F(LocalVariogramRun, FittedRangesFollowTheFieldAcrossTheArea) {
    const SpectralField west(2.5, 2u), east(40.0, 3u);
    auto data = uniformScatter(2000, 1u, 0.0, 200.0, 0.0, 100.0);
    for (std::size_t i = 0; i < data.x.size(); ++i) {
        // A datum at exactly x = 100 belongs to the east field.
        const SpectralField& field = data.x[i] < 100.0f ? west : east;
        data.z.push_back(static_cast<float>(10.0 + 2.0 * field(data.x[i], data.y[i])));
    }
    writeData(data.x, data.y, data.z);
    ASSERT_EQ(run(), 0) << output();

    const auto rows = lines(readFile(folder.file("parameter.txt")));
    const auto records = krigedRecords();
    ASSERT_EQ(records.size(), 200u);  // 20 columns x 10 rows at spacing 10
    // One line more than the records, for the header. The equality also means that no point lacks
    // a parameter row, so row i can be paired with record i - 1 below.
    ASSERT_EQ(rows.size(), records.size() + 1);
    std::vector<double> westRanges, eastRanges;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const auto row = numbers(rows[i]);
        ASSERT_EQ(row.size(), 6u) << rows[i];
        EXPECT_NEAR(row[0], records[i - 1][1], 1e-9);
        EXPECT_NEAR(row[1], records[i - 1][2], 1e-9);
        // Column 4 is A1, after X, Y, C0 and C1. Points from 90 to 110 count for neither side,
        // because with a radius of 20 their neighbourhoods mix both fields most evenly.
        if (row[0] < 90.0) westRanges.push_back(row[4]);
        if (row[0] > 110.0) eastRanges.push_back(row[4]);
    }
    ASSERT_FALSE(westRanges.empty());
    ASSERT_FALSE(eastRanges.empty());
    // Medians keep a few poor local fits from deciding the result.
    EXPECT_GT(median(eastRanges), 1.5 * median(westRanges))
        << "west " << median(westRanges) << " east " << median(eastRanges);
}

// The columns are the expected header names in order: two coordinates first, RMSE last, and the
// model's parameters between them. The test derives the number of values in a row from this list.
struct LayoutCase {
    const char* name;
    const char* modtyp;
    const char* itrend;
    std::vector<std::string> columns;
};

// GoogleTest finds this overload through the parameter's namespace and shows the case name in its
// messages instead of the object's bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

const LayoutCase kLayouts[] = {
    {"ExponentialThreeParameters", "2", "0", {"X", "Y", "C0", "C1", "A1", "RMSE"}},
    {"CauchyWithShape", "6", "0", {"X", "Y", "C0", "C1", "A1", "Alfa", "RMSE"}},
    {"StableWithTrend", "5", "1", {"X", "Y", "C0", "C1", "A1", "Alfa", "RMSE"}},
    {"DoubleExponential", "9", "0", {"X", "Y", "C0", "C1", "A1", "C2", "A2", "RMSE"}},
};

// Joins the engine fixture, with its keys and run(), to the interface that supplies GetParam().
class LocalParameterFile : public LocalVariogramRun, public ::testing::WithParamInterface<LayoutCase> {};

// Header: each name right-aligned in 7 columns, 10 blanks between.
// Rows: x and y in 18 columns with 3 decimals, then 15-column values, one
// blank after each field; one row per predicted point. The line ends at its
// last written character, so a last value in fixed form, whose field ends in
// four blanks, shortens it by four.
TEST_P(LocalParameterFile, HeaderAndRowsCarryTheModelsParameters) {
    const LayoutCase& c = GetParam();
    const SpectralField field(8.0, 4u);
    auto data = uniformScatter(300, 9u, 0.0, 100.0, 0.0, 100.0);
    for (std::size_t i = 0; i < data.x.size(); ++i)
        data.z.push_back(static_cast<float>(5.0 + 0.03 * data.x[i] + field(data.x[i], data.y[i])));
    writeData(data.x, data.y, data.z);
    keys["modtyp"] = c.modtyp;
    keys["itrend"] = c.itrend;
    keys["dstinc"] = "25";
    keys["radius"] = "30";
    ASSERT_EQ(run(), 0) << output();

    std::string header;
    // The first name has no gap before it, so the names end at columns 7, 24, 41 and so on. A name
    // longer than 7 characters would make the unsigned 7 - size() wrap round and the string
    // constructor throw.
    for (const std::string& name : c.columns)
        header += (header.empty() ? "" : std::string(10, ' ')) + std::string(7 - name.size(), ' ') + name;
    const auto rows = lines(readFile(folder.file("parameter.txt")));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], header);

    // Points that failed (-99), such as a local fit too smooth at the origin
    // for a system that can be solved, have no row.
    auto records = krigedRecords();
    // Dropping these records restores the pairing of row i with record i - 1, on which the
    // coordinate checks rest.
    std::erase_if(records, [](const std::vector<double>& record) { return record[3] == -99.0; });
    ASSERT_EQ(rows.size(), records.size() + 1);
    const std::size_t values = c.columns.size() - 2;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        // Two coordinate fields of 18 + 1 and values of 15 + 1 characters, less the blank after
        // the last value. Four values give 38 + 64 - 1 = 101, or 97 when the last one is in fixed
        // form.
        const std::size_t fullLength = 2 * 19 + 16 * values - 1;
        ASSERT_TRUE(rows[i].size() == fullLength || rows[i].size() == fullLength - 4) << rows[i];
        // Padding a shortened line back to full length lets every field be cut out at its fixed
        // offset.
        const std::string row = rows[i] + std::string(fullLength - rows[i].size(), ' ');
        for (std::size_t field = 0; field < 2; ++field) {
            const std::string text = row.substr(19 * field, 18);
            // In 18 columns with 3 decimals the point stands at index 18 - 3 - 1 = 14.
            EXPECT_EQ(text[14], '.') << row;
            EXPECT_NEAR(std::stod(text), records[i - 1][1 + field], 1e-9);
        }
        std::vector<double> parameters;
        for (std::size_t v = 0; v < values; ++v) {
            // Checks the blank before each value: index 37 after y, then 53, 69 and so on. A value
            // that overran its field would show here.
            EXPECT_EQ(row[38 + 16 * v - 1], ' ');
            parameters.push_back(std::stod(row.substr(38 + 16 * v, 15)));
        }
        const double C0 = parameters[0], C1 = parameters[1], A1 = parameters[2], RMSE = parameters.back();
        EXPECT_GE(C0, 0.0) << row;
        EXPECT_GT(C1, 0.0) << row;
        EXPECT_GT(A1, 0.0) << row;
        EXPECT_GE(RMSE, 0.0) << row;
        // The number of values tells the layouts apart: five means a shape parameter before RMSE,
        // six means a second structure, four neither.
        if (values == 5) {
            EXPECT_GT(parameters[3], 0.0) << row;  // Alfa
            EXPECT_LE(parameters[3], 1.99 + 1e-6) << row;
        }
        if (values == 6) {
            EXPECT_GT(parameters[3], 0.0) << row;  // C2
            EXPECT_GT(parameters[4], 0.0) << row;  // A2
        }
    }
}

// The case name becomes the end of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Models, LocalParameterFile, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

// Three isolated data give at most three lag classes: that point fails like
// a singular system, and the run goes on to the next point. A point on a
// datum fits nothing: its row repeats the last fit.
TEST_F(LocalVariogramRun, SparseNeighbourhoodFailsItsPointAndTheRunGoesOn) {
    const SpectralField field(6.0, 7u);
    auto data = uniformScatter(150, 12u, 0.0, 50.0, 0.0, 50.0);
    for (std::size_t i = 0; i < data.x.size(); ++i)
        data.z.push_back(static_cast<float>(4.0 + field(data.x[i], data.y[i])));
    // These three lie far beyond radius 15 of the main scatter, so the point at 200.5, 200.5 has
    // no other data to draw on. Their mutual distances are 1, 1 and about 1.41.
    for (const auto& [x, y] : {std::pair{200.0f, 200.0f}, std::pair{201.0f, 200.0f}, std::pair{200.0f, 201.0f}}) {
        data.x.push_back(x);
        data.y.push_back(y);
        data.z.push_back(4.5f);
    }
    // A datum exactly on the fourth grid point. Its value 6.25 is exact in binary and in decimal,
    // so the prediction can be compared with EXPECT_EQ.
    data.x.push_back(40.0f);
    data.y.push_back(40.0f);
    data.z.push_back(6.25f);
    writeData(data.x, data.y, data.z);
    writeFile(folder.file("grid.txt"), "25 25\n200.5 200.5\n30 30\n40 40\n");
    keys["igrids"] = "1";
    keys["gridfile"] = "'grid.txt'";
    // Three data satisfy a minimum of 2, so the count alone does not rule the sparse point out and
    // its variogram fit is reached.
    keys["minpts"] = "2";
    keys["maxpts"] = "60";
    keys["radius"] = "15";
    ASSERT_EQ(run(), 0) << output();

    const std::string report = readFile(folder.file("report.txt"));
    std::size_t failures = 0;
    for (const std::string& line : lines(report))
        if (line.rfind("  ** FAIL INTERPOLATION  AT POINT ", 0) == 0) ++failures;
    EXPECT_EQ(failures, 1u) << report;

    const auto records = krigedRecords();
    ASSERT_EQ(records.size(), 4u);
    // The failed point keeps its record and its number in the kriged output, although it has no
    // row in the parameter file.
    EXPECT_EQ(records[1][0], 2.0);
    EXPECT_EQ(records[1][3], -99.0);
    EXPECT_EQ(records[1][4], -99.0);
    EXPECT_NE(records[2][3], -99.0);
    EXPECT_EQ(records[3][3], 6.25);
    EXPECT_EQ(records[3][4], 0.0);

    const auto rows = lines(readFile(folder.file("parameter.txt")));
    ASSERT_EQ(rows.size(), 4u);  // header, points 1, 3 and 4
    EXPECT_NEAR(numbers(rows[2])[0], 30.0, 1e-9);
    EXPECT_NEAR(numbers(rows[3])[0], 40.0, 1e-9);
    // Offset 38 skips the two coordinate fields of 19 characters, so only the fitted parameters
    // are compared, character by character.
    EXPECT_EQ(rows[3].substr(38), rows[2].substr(38));

    // The report ends by naming the failed point's reason.
    const std::string summary = closingSummary(report);
    EXPECT_NE(summary.find("1 of 4 prediction points could not be kriged"), std::string::npos) << summary;
    EXPECT_NE(summary.find("1 of them had a neighbourhood whose own variogram could not be fitted"),
              std::string::npos)
        << summary;
}

}  // namespace
