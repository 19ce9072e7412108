// The engine's own variogram fit (the built engine on the example field) in
// other units: values 4000 and 1e-3 times as large, coordinates 1000 times,
// give the fit of the example in those units, and so the same kriging in
// those units. Compared against the run in the example's units: the fitted
// parameters and RMSE of the report (global fits) or of the parameter file
// (local fits), every prediction and standard error. Where a fitted
// parameter still stops at a bound, the report, the window and standard
// error say which and what it means; a fit within its bounds says nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/closing_summary.hpp"
#include "engine/testing/example_field.hpp"
#include "engine/testing/kriged_output_records.hpp"
#include "engine/testing/test_files.hpp"
#include "platform/files/testing/built_program.hpp"
#include "platform/files/testing/program_run.hpp"
#include "platform/files/testing/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using kestro::engine::testing::errorWords;
using kestro::engine::testing::ExampleRecord;
using kestro::engine::testing::KeyValues;
using kestro::engine::testing::OutputRecord;
using kestro::engine::testing::readFile;
using kestro::engine::testing::writeFile;
using kestro::files::testing::ProgramEnd;

const fs::path kEngine = KESTRO_BIN_DIR "/KestroEngine";

// The printed numbers compared: the report's parameters have five
// significant digits (G12.5) and its RMSE four (G15.4), so each is off the
// fit by up to half a unit in its last digit, 5e-5 and 5e-4 of itself, and
// a comparison of two prints allows twice that; the fitter stops within a
// millionth of each parameter, and the fits in other units follow the same
// path up to the rounding of the scaled data to 32-bit reals (measured: at
// most 2e-6 of a parameter). The parameter file prints six digits.
constexpr double kFiveDigits = 1e-4 + 1e-5;
constexpr double kFourDigits = 1e-3 + 1e-5;
constexpr double kSixDigits = 1e-5 + 1e-5;
// Predictions and standard errors are printed with 5 decimals (F18.5): half
// a unit of the fifth decimal of each print, the one in the example's units
// scaled. Beyond that the 32-bit kriging of the scaled data may differ by a
// few units of the last place, times the conditioning of the example's
// systems: 1e-5 of the value (measured: 1.2e-6).
constexpr double kHalfFifthDecimal = 0.5e-5;
constexpr double kKrigingRounding = 1e-5;

struct Fit {
    std::map<std::string, double> parameters;  // name as the report writes it ("C0", "ALFA", ...)
    double RMSE = 0;
};

// The report's fitted parameters (after "PARAMETERS :") and RMSE.
Fit reportedFit(const std::string& report) {
    Fit fit;
    std::istringstream lines(report);
    bool parameters = false;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t equals = line.find('=');
        if (line.find("RMSE  =") != std::string::npos) fit.RMSE = std::stod(line.substr(equals + 1));
        if (line.find("PARAMETERS :") != std::string::npos) parameters = true;
        if (!parameters || equals == std::string::npos) continue;
        std::istringstream name(line.substr(0, equals));
        std::string key;
        name >> key;
        // The parameter lines end at the first line of another section.
        if (key != "C0" && key != "C1" && key != "A1" && key != "C2" && key != "A2" && key != "ALFA") break;
        fit.parameters[key] = std::stod(line.substr(equals + 1));
    }
    return fit;
}

// Rows of the parameter file: x, y, then the model's parameters and the RMSE.
std::vector<std::vector<double>> parameterRows(const std::string& text) {
    std::istringstream lines(text);
    std::string heading;
    std::getline(lines, heading);
    std::vector<std::vector<double>> rows;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::vector<double> row;
        for (double value; fields >> value;) row.push_back(value);
        rows.push_back(row);
    }
    return rows;
}

void expectScaled(double scaled, double original, double factor, double relative) {
    EXPECT_NEAR(scaled, factor * original, relative * std::fabs(factor * original));
}

// The units of a variant: values times s (semivariances and sills times
// s^2), coordinates times c (ranges times c).
struct Units {
    const char* name;
    double s, c;
};

class FitUnitsRun : public ::testing::Test {
protected:
    struct Outcome {
        ProgramEnd end;
        std::string report, output, parameters;
    };

    // The example run in `units` with `keys` over its control file; the grid
    // spacing (20 unless a key gives it), rectangle and block follow the
    // coordinates.
    Outcome run(const Units& units, KeyValues keys,
                std::vector<ExampleRecord> records = kestro::engine::testing::exampleRecords()) {
        for (ExampleRecord& r : records) {
            r.x *= units.c;
            r.y *= units.c;
            r.value *= units.s;
        }
        const auto length = [&](double value) { return kestro::engine::testing::shortestText(value * units.c); };
        double spacing = 20.0;
        for (auto& [key, value] : keys)
            if (key == "dstinc") spacing = std::stod(value);
        keys.insert(keys.end(), {{"xhint", length(1000)}, {"yhint", length(1000)}, {"xside", length(10)},
                                 {"yside", length(10)}, {"dstinc", length(spacing)}});
        writeFile(folder.file("soil_carbon.txt"), kestro::engine::testing::exampleDataText(records));
        writeFile(folder.file("control.txt"), kestro::engine::testing::exampleControl(keys));
        for (const char* name : {"report.txt", "kriged.txt", "parameter.txt", "out.kov"})
            fs::remove(folder.file(name));
        Outcome outcome;
        outcome.end = kestro::files::testing::runProgramIn(kEngine, folder.path(),
                                                           {.arguments = {"control.txt"},
                                                            .environment = {"KESTRO_HEADLESS=1"}});
        outcome.report = readFile(folder.file("report.txt"));
        outcome.output = readFile(folder.file("kriged.txt"));
        outcome.parameters = readFile(folder.file("parameter.txt"));
        return outcome;
    }

    kestro::files::testing::TempFolder folder;
};

TEST_F(FitUnitsRun, ValuesAndCoordinatesInOtherUnitsGiveTheSameFitInThoseUnits) {
    if (!kestro::files::testing::builtProgramPresent(kEngine)) return;
    const Units example{"the example's units", 1.0, 1.0};
    const Units variants[] = {
        {"values times 4000 (a yield in kg/ha)", 4000.0, 1.0},
        {"values times 1e-3", 1e-3, 1.0},
        {"coordinates times 1000", 1.0, 1000.0},
    };
    const struct {
        const char* name;
        KeyValues keys;
        bool local;
        // Weights of no unit (1, or the number of pairs) leave the weighted
        // residuals, so the RMSE, in the semivariances' units; weights by the
        // standard deviation make them numbers without unit.
        bool rmseInSemivarianceUnits;
    } fits[] = {
        {"the example: spherical, weights by the number of pairs", {}, false, true},
        {"exponential, unit weights", {{"modtyp", "2"}, {"iwei", "0"}}, false, true},
        {"stable, weights by pairs over the standard deviation", {{"modtyp", "5"}, {"iwei", "3"}}, false, false},
        {"double spherical", {{"modtyp", "8"}}, false, true},
        {"a local variogram at every 100th point", {{"jlockrg", "1"}, {"dstinc", "100"}}, true, true},
    };
    for (const auto& fit : fits) {
        SCOPED_TRACE(fit.name);
        const Outcome base = run(example, fit.keys);
        ASSERT_EQ(base.end.exitCode, 0) << base.end.errors;
        const std::vector<OutputRecord> baseRecords = kestro::engine::testing::parseRecords(base.output);
        const Fit baseFit = reportedFit(base.report);
        const auto baseRows = parameterRows(base.parameters);
        ASSERT_EQ(baseFit.parameters.empty(), fit.local);
        for (const Units& units : variants) {
            SCOPED_TRACE(units.name);
            const Outcome scaled = run(units, fit.keys);
            ASSERT_EQ(scaled.end.exitCode, 0) << scaled.end.errors;
            const double sill = units.s * units.s, range = units.c;
            const auto factorOf = [&](const std::string& name) {
                return name == "ALFA" ? 1.0 : name.front() == 'A' ? range : sill;
            };

            const Fit scaledFit = reportedFit(scaled.report);
            ASSERT_EQ(scaledFit.parameters.size(), baseFit.parameters.size());
            for (const auto& [name, value] : baseFit.parameters) {
                SCOPED_TRACE(name);
                expectScaled(scaledFit.parameters.at(name), value, factorOf(name), kFiveDigits);
            }
            const double rmseFactor = fit.rmseInSemivarianceUnits ? sill : 1.0;
            if (!fit.local) expectScaled(scaledFit.RMSE, baseFit.RMSE, rmseFactor, kFourDigits);

            // The local fits: C0, C1, A1 and the RMSE of every point's row.
            const auto rows = parameterRows(scaled.parameters);
            ASSERT_EQ(rows.size(), baseRows.size());
            for (std::size_t i = 0; i < rows.size(); ++i) {
                ASSERT_EQ(rows[i].size(), 6u);
                expectScaled(rows[i][0], baseRows[i][0], range, 1e-9);
                expectScaled(rows[i][1], baseRows[i][1], range, 1e-9);
                expectScaled(rows[i][2], baseRows[i][2], sill, kSixDigits);
                expectScaled(rows[i][3], baseRows[i][3], sill, kSixDigits);
                expectScaled(rows[i][4], baseRows[i][4], range, kSixDigits);
                expectScaled(rows[i][5], baseRows[i][5], rmseFactor, kSixDigits);
            }

            const std::vector<OutputRecord> records = kestro::engine::testing::parseRecords(scaled.output);
            ASSERT_EQ(records.size(), baseRecords.size());
            const double printed = kHalfFifthDecimal * (units.s + 1.0);
            for (std::size_t i = 0; i < records.size(); ++i) {
                const OutputRecord& a = baseRecords[i];
                const OutputRecord& b = records[i];
                SCOPED_TRACE(a.point);
                EXPECT_EQ(b.point, a.point);
                EXPECT_NEAR(b.x, units.c * a.x, 1e-9 * units.c * std::fabs(a.x) + 1e-9);
                EXPECT_NEAR(b.y, units.c * a.y, 1e-9 * units.c * std::fabs(a.y) + 1e-9);
                EXPECT_NEAR(b.prediction, units.s * a.prediction,
                            printed + kKrigingRounding * std::fabs(units.s * a.prediction));
                EXPECT_NEAR(b.error, units.s * a.error, printed + kKrigingRounding * std::fabs(units.s * a.error));
            }
        }
    }
}

std::string words(const std::string& text) {
    std::istringstream in(text);
    std::string joined;
    for (std::string word; in >> word;) joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

TEST_F(FitUnitsRun, AFitThatStopsAtABoundSaysWhichInTheReportTheWindowAndStandardError) {
    if (!kestro::files::testing::builtProgramPresent(kEngine)) return;
    const Units example{"the example's units", 1.0, 1.0};
    const std::string advice = "The kriging uses the model as fitted. Another model, other lags (NLAG, HMAX) or "
                               "parameters of your own (JCOMVAR = 0) may suit the data better.";
    const struct {
        const char* name;
        KeyValues keys;
        double trend;       // added to each value per unit of x + y
        std::string note;   // the paragraphs; empty: a fit within its bounds
    } cases[] = {
        {"the example's spherical fit", {}, 0.0, ""},
        // The stable model rises as steeply as its shape allows.
        {"the stable model", {{"modtyp", "5"}}, 0.0,
         "The fitted ALFA stopped at its upper bound, 1.99 (the largest shape the fit allows): the variogram is at "
         "least as smooth near the origin as this model's shape may go. " + advice},
        // A trend across the field: the variogram rises over every lag. The
        // extent of the data is the diagonal of 1.41..996.1 x 0.64..994.29,
        // sqrt(994.69^2 + 993.65^2) = 1405.97; the largest lag 958.0051.
        {"a trend across the field", {}, 0.002,
         "In the variogram fit A1 stopped at its upper bound, 140597 (100 times the extent of the data): the "
         "variogram does not level off within the data, so this range is not determined: over the lags the model "
         "is nearly a straight line or a parabola. So A1 was held at 798.338 (the largest lag divided by 1.2) and "
         "the other parameters were fitted again. " + advice},
        // The double spherical model on the trend: its first structure
        // vanishes (a millionth of the variance, 0.885475) while the second
        // goes on rising, so each paragraph speaks of its own structure.
        {"a double model on the trend", {{"modtyp", "8"}}, 0.002,
         "In the variogram fit A1 stopped at its upper bound, 140597 (100 times the extent of the data): this "
         "structure does not level off within the data, so its range is not determined: over the lags it is nearly "
         "a straight line or a parabola. So A1 was held at 798.338 (the largest lag divided by 1.2) and the other "
         "parameters were fitted again. The fitted C1 stopped at its lower bound, 8.85475e-07 (a millionth of the "
         "variance of the values): this structure has vanished: over the lags the variogram is the nugget and the "
         "other structure alone. The fitted C2 stopped at its upper bound, 426.852 (200 times the largest "
         "semivariance of the lags): the variogram keeps rising over the lags without levelling off, so this sill "
         "is not determined by the data. " + advice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ExampleRecord> records = kestro::engine::testing::exampleRecords();
        for (ExampleRecord& r : records) r.value += c.trend * (r.x + r.y);
        const Outcome outcome = run(example, c.keys, records);
        ASSERT_EQ(outcome.end.exitCode, 0) << outcome.end.errors;
        // First on standard error; the summary of failed points may follow.
        EXPECT_EQ(errorWords(outcome.end.errors).substr(0, c.note.size()), c.note);
        if (c.note.empty()) {
            EXPECT_EQ(errorWords(outcome.end.errors), "");
        }
        // In the report and the window after the variogram's RMSE, before the model.
        const std::string report = words(outcome.report);
        const std::size_t rmse = report.find("RMSE ="), model = report.find("Sigma square");
        ASSERT_NE(rmse, std::string::npos);
        ASSERT_NE(model, std::string::npos);
        const std::size_t note = c.note.empty() ? std::string::npos : report.find(c.note);
        EXPECT_EQ(note == std::string::npos, c.note.empty()) << report;
        if (!c.note.empty()) {
            EXPECT_GT(note, rmse);
            EXPECT_LT(note, model);
            EXPECT_NE(words(outcome.end.output).find(c.note), std::string::npos) << outcome.end.output;
        }
        EXPECT_EQ(report.find("stopped at its") == std::string::npos, c.note.empty());
    }
}

}  // namespace
