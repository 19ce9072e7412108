// The built pairstat, headless: for each model whose fit stopped at a bound
// it says which parameter, where that bound lies in terms of the data and
// what it means, in its window (standard output here) and on standard error
// as "pairstat: " lines; models within their bounds get no text, and the
// files the workbench reads keep every byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "auxiliary/pairstat/testing/output_text.hpp"
#include "platform/files/testing/built_program.hpp"
#include "platform/files/testing/program_run.hpp"
#include "platform/files/testing/temp_folder.hpp"

namespace kestro::pairstat {
namespace {

using testing::linesOf;

const std::filesystem::path kPairstat = KESTRO_BIN_DIR "/pairstat";
const std::string kSourceDir = KESTRO_SOURCE_DIR;
// "variogram" and "variofitted" of the example and the trend below as pairstat
// wrote them before it named the bounds.
const std::string kEarlierFiles = kSourceDir + "/auxiliary/pairstat/tests/data/";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string number(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The example field with 0.002 (x + y) added to each value: a trend across
// the field, so the variogram rises over every lag.
std::string trendField() {
    std::istringstream in(readFile(kSourceDir + "/examples/soil_carbon.txt"));
    std::string text, line;
    std::getline(in, line);
    text = line + "\n";
    for (std::string x, y, value; in >> x >> y >> value;)
        text += x + " " + y + " " + number("%.6f", std::stod(value) + 0.002 * (std::stod(x) + std::stod(y))) + "\n";
    return text;
}

// A 30 x 30 grid, 10 apart, of two moving averages of uniform noise (over 2 x 2
// and 10 x 10 cells) and a nugget: a field of two structures, which every
// model fits within its bounds.
std::string twoStructureField() {
    std::uint64_t seed = 12345;
    const auto uniform = [&seed] {
        seed = (seed * 1103515245 + 12345) % (std::uint64_t{1} << 31);
        return static_cast<double>(seed) / 2147483648.0 - 0.5;
    };
    constexpr int n = 30;
    const auto movingAverage = [&](int w) {
        std::vector<std::vector<double>> noise(n + w, std::vector<double>(n + w));
        for (auto& row : noise)
            for (double& cell : row) cell = uniform();
        std::vector<std::vector<double>> field(n, std::vector<double>(n));
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                double sum = 0;
                for (int i = 0; i < w; ++i)
                    for (int j = 0; j < w; ++j) sum += noise[r + i][c + j];
                field[r][c] = sum / w;
            }
        return field;
    };
    const auto shortRange = movingAverage(2);
    const auto longRange = movingAverage(10);
    std::string text;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            text += std::to_string(c * 10) + " " + std::to_string(r * 10) + " " +
                    number("%.4f", shortRange[r][c] + longRange[r][c] + 0.3 * uniform()) + "\n";
    return text;
}

// The words of a text, one blank apart.
std::string words(const std::string& text) {
    std::istringstream in(text);
    std::string joined;
    for (std::string word; in >> word;) joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

TEST(PairstatBoundNotes, ModelsThatStopAtABoundAreNamedInTheWindowAndOnStandardError) {
    if (!kestro::files::testing::builtProgramPresent(kPairstat)) return;
    const std::string shape =
        "ALFA stopped at its upper bound, 1.99 (the largest shape the fit allows): the variogram is at least as "
        "smooth near the origin as this model's shape may go.";
    // The trend's data span 1.41..996.1 x 0.64..994.29, an extent of
    // sqrt(994.69^2 + 993.65^2) = 1405.97; the variance of its values is
    // 0.885475 and its largest lag 1020.25.
    const std::string rangeRunsOff =
        "A1 stopped at its upper bound, 140597 (100 times the extent of the data): the variogram does not level "
        "off within the data, so this range is not determined: over the lags the model is nearly a straight line "
        "or a parabola.";
    const std::string firstStructureVanishes =
        "C1 stopped at its lower bound, 8.85475e-07 (a millionth of the variance of the values): this structure "
        "has vanished: over the lags the variogram is the nugget and the other structure alone.";
    const struct {
        const char* name;
        std::string data;
        const char* request;                  // lines 4 and 5 of "variogen"
        std::map<int, std::string> notes;     // by model code; the others say nothing
        const char* earlier;                  // the files before, or nullptr
    } cases[] = {
        // The example rises smoothly from the origin: the shape models go as
        // far as they may. C0 at 0 (models 1, 4, 8, 9) is no stop.
        {"the example",
         readFile(kSourceDir + "/examples/soil_carbon.txt"),
         "0 20\n50\n",
         {{5, "In the fit of model 5 (Stable), " + shape},
          {6, "In the fit of model 6 (Generalised Cauchy), " + shape},
          {7, "In the fit of model 7 (Matern), " + shape}},
         "example"},
        {"a trend across the field",
         trendField(),
         "0 20\n50\n",
         {{1, "In the fit of model 1 (Spherical), " + rangeRunsOff},
          {2, "In the fit of model 2 (Exponential), " + rangeRunsOff},
          {8, "In the fit of model 8 (Double spherical), " + firstStructureVanishes +
                  " A1 stopped at its upper bound, 140597 (100 times the extent of the data): this structure does "
                  "not level off within the data, so its range is not determined: over the lags it is nearly a "
                  "straight line or a parabola. A2 stopped at its upper bound, 510126 (500 times the largest lag): "
                  "this structure does not level off within the data, so its range is not determined: over the "
                  "lags it is nearly a straight line or a parabola."},
          {9, "In the fit of model 9 (Double exponential), " + firstStructureVanishes}},
         "trend"},
        // Model 7 fits without nugget: C0 at 0 is a model, not a stop.
        {"two structures within every bound", twoStructureField(), "200 15\n50\n", {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kestro::files::testing::TempFolder folder;
        folder.write("field.txt", c.data);
        folder.write("variogen", std::string("field.txt\n3 1 2 3\n-9999\n") + c.request);
        const kestro::files::testing::ProgramEnd end = kestro::files::testing::runProgramIn(
            kPairstat, folder.path(), {.environment = {"KESTRO_HEADLESS=1", "QT_QPA_PLATFORM=offscreen"}});
        ASSERT_EQ(end.exitCode, 0) << end.output << end.errors;

        // Standard error: one line for each model that stopped, in model order.
        std::vector<std::string> expected, said;
        for (const auto& [model, note] : c.notes) expected.push_back("pairstat: " + note);
        for (const std::string& line : linesOf(end.errors))
            if (line.rfind("pairstat:", 0) == 0) said.push_back(line);
        EXPECT_EQ(said, expected);

        // The window: after the progress, an empty record and the same
        // paragraphs wrapped to its 80 columns; nothing when no model stopped.
        const std::string progressEnd = "+ 100 %\n";
        const std::size_t progress = end.output.rfind(progressEnd);
        ASSERT_NE(progress, std::string::npos) << end.output;
        const std::vector<std::string> shown = linesOf(end.output.substr(progress + progressEnd.size()));
        std::string noteWords;
        for (const auto& [model, note] : c.notes) noteWords += (noteWords.empty() ? "" : " ") + note;
        EXPECT_EQ(words(end.output.substr(progress + progressEnd.size())), noteWords);
        if (!c.notes.empty()) {
            EXPECT_EQ(shown.empty() ? std::string("no line") : shown.front(), " ");
        }
        for (const std::string& line : shown) {
            EXPECT_LE(line.size(), 80u) << line;
            EXPECT_EQ(line.rfind(' ', 0), 0u) << line;
        }
        for (const auto& [model, note] : c.notes) {
            const std::string first = " In the fit of model " + std::to_string(model) + " ";
            EXPECT_NE(std::find_if(shown.begin(), shown.end(),
                                   [&](const std::string& line) { return line.rfind(first, 0) == 0; }),
                      shown.end())
                << first;
        }

        if (c.earlier) {
            EXPECT_EQ(folder.read("variogram"), readFile(kEarlierFiles + c.earlier + ".variogram"));
            EXPECT_EQ(folder.read("variofitted"), readFile(kEarlierFiles + c.earlier + ".variofitted"));
        }
    }
}

}  // namespace
}  // namespace kestro::pairstat
