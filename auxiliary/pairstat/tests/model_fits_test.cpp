// The nine fits and the blocks of "variofitted".
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "auxiliary/pairstat/lib/model_fits.hpp"
#include "auxiliary/pairstat/lib/variogram_file.hpp"

namespace kestro::pairstat {
namespace {

// The scale of points whose values vary by a variance of 2 over a box of
// diagonal 1000.
constexpr fit::DataScale kScale{2.0, 1000.0};

// Bounds as written, to the last bits of their products.
void expectBounds(const std::array<double, 5>& actual, const std::array<double, 5>& expected) {
    for (std::size_t k = 0; k < actual.size(); ++k) EXPECT_NEAR(actual[k], expected[k], 1e-15 * expected[k]) << k;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A lag table from closed-form model values, every class with 100 pairs
// and variance 1, so every weight is 10.
LagTable simulatedTable(double (*model)(double), int lagCount, double lagWidth) {
    LagTable table;
    for (int i = 1; i <= lagCount; ++i) {
        const double h = lagWidth * i;
        table.h.push_back(h);
        table.g.push_back(model(h));
        table.v.push_back(1.0);
        table.pairs.push_back(100);
        table.dmin = std::min(table.dmin, h);
        table.dmax = std::max(table.dmax, h);
        table.gmin = std::min(table.gmin, model(h));
        table.gmax = std::max(table.gmax, model(h));
    }
    table.w = lagWeights(table);
    return table;
}

double sphericalModel(double h) {  // C0 0.5, C1 2, A1 250
    const double t = h / 250.0;
    return h < 250.0 ? 0.5 + 2.0 * (1.5 * t - 0.5 * t * t * t) : 2.5;
}
double exponentialModel(double h) { return 0.3 + 4.0 * (1.0 - std::exp(-h / 120.0)); }
double gaussianModel(double h) {
    const double t = h / 180.0;
    return 1.0 + 3.0 * (1.0 - std::exp(-t * t));
}

TEST(ModelFits, RecoverTheModelThatMadeTheTable) {
    struct Case {
        std::int32_t modelCode;
        double (*model)(double);
        std::vector<double> parameters;  // C0, C1, A1
    };
    for (const Case& c : {Case{1, sphericalModel, {0.5, 2.0, 250.0}},
                          Case{2, exponentialModel, {0.3, 4.0, 120.0}},
                          Case{3, gaussianModel, {1.0, 3.0, 180.0}}}) {
        SCOPED_TRACE(c.modelCode);
        const LagTable table = simulatedTable(c.model, 30, 20.0);
        const ModelSetup setup = pairstatStartValues(c.modelCode, table, kScale);
        const ModelFit fit = fitOneModel(setup, table, c.modelCode);
        ASSERT_TRUE(fit.status.finished()) << fit.status.message;
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(fit.P.values[k], c.parameters[k], 1e-4 * c.parameters[k] + 1e-6) << k;
        }
        ASSERT_EQ(fit.fitted.size(), table.h.size());
        double sse = 0;
        for (std::size_t i = 0; i < table.h.size(); ++i) {
            EXPECT_NEAR(fit.fitted[i], table.g[i], 1e-4);
            sse += (table.g[i] - fit.fitted[i]) * (table.g[i] - fit.fitted[i]);
        }
        EXPECT_DOUBLE_EQ(fit.SSE, sse);
        EXPECT_DOUBLE_EQ(fit.AIC, 30.0 * std::log(sse) + 6.0);
    }
}

TEST(ModelFits, StartValuesAndBoundsInTheSharedOrder) {
    LagTable table;
    table.dmin = 10;
    table.dmax = 300;
    table.gmin = 0.5;
    table.gmax = 4.5;
    // Sills from a millionth to a million times the variance 2 (the nugget
    // from 0), ranges from a millionth to 100 times the extent 1000.
    const ModelSetup spherical = pairstatStartValues(1, table, kScale);
    EXPECT_EQ(spherical.NPAR, 3);
    EXPECT_EQ(spherical.P.values[0], 0.5);
    EXPECT_EQ(spherical.P.values[1], 4.0);
    EXPECT_EQ(spherical.P.values[2], 200.0);
    const std::array<double, 5> lower{0.0, 2e-6, 1e-3, 0.0, 0.0};
    const std::array<double, 5> upper{2e6, 2e6, 1e5, 0.0, 0.0};
    expectBounds(spherical.lower.values, lower);
    expectBounds(spherical.upper.values, upper);

    const ModelSetup stable = pairstatStartValues(5, table, kScale);
    EXPECT_EQ(stable.NPAR, 4);
    EXPECT_EQ(stable.P.values[3], 1.0);
    EXPECT_EQ(stable.lower.values[3], 1e-5);
    EXPECT_EQ(stable.upper.values[3], static_cast<double>(1.99f));

    const ModelSetup doubleExponential = pairstatStartValues(9, table, kScale);
    EXPECT_EQ(doubleExponential.NPAR, 5);
    const std::array<double, 5> start{0.5, 4.0, 200.0, 4.5, 300.0};
    const std::array<double, 5> doubleLower{0.0, 2e-6, 1e-3, 2e-6, 1e-3};
    const std::array<double, 5> doubleUpper{2e6, 2e6, 1e5, 900.0, 150000.0};
    EXPECT_EQ(doubleExponential.P.values, start);
    expectBounds(doubleExponential.lower.values, doubleLower);
    expectBounds(doubleExponential.upper.values, doubleUpper);
    for (const ModelSetup& setup : {spherical, stable, doubleExponential}) {
        for (std::int32_t mask : setup.MASK) EXPECT_EQ(mask, 0);
    }
}

TEST(ModelFits, FittedParametersStayWithinTheirBounds) {
    // A range far beyond the upper bound of 100 times the extent and a table
    // without a sill start A1 above its bound and C1 near 0; a rising trend
    // pushes ALFA up.
    LagTable table;
    for (int i = 1; i <= 12; ++i) {
        const double h = 7500.0 * i;
        table.h.push_back(h);
        table.g.push_back(2.0 + 1e-9 * h * h);
        table.v.push_back(0.5);
        table.pairs.push_back(40);
    }
    table.dmin = table.h.front();
    table.dmax = table.h.back();
    table.gmin = table.g.front();
    table.gmax = table.g.back();
    table.w = lagWeights(table);
    for (std::int32_t modelCode = 1; modelCode <= 9; ++modelCode) {
        SCOPED_TRACE(modelCode);
        const ModelSetup setup = pairstatStartValues(modelCode, table, {1.0, 500.0});
        EXPECT_GT(setup.P.values[2], 50000.0);
        const ModelFit fit = fitOneModel(setup, table, modelCode);
        ASSERT_TRUE(fit.status.finished());
        for (std::size_t k = 0; k < static_cast<std::size_t>(setup.NPAR); ++k) {
            EXPECT_GE(fit.P.values[k], setup.lower.values[k]) << k;
            EXPECT_LE(fit.P.values[k], setup.upper.values[k]) << k;
            EXPECT_TRUE(std::isfinite(fit.P.values[k]));
        }
        EXPECT_TRUE(std::isfinite(fit.AIC));
    }
}

// The table with semivariances k times and distances c times as large, as
// values k^(1/2) times and coordinates c times as large give it.
LagTable scaledTable(LagTable table, double k, double c) {
    for (std::size_t i = 0; i < table.h.size(); ++i) {
        table.h[i] *= c;
        table.g[i] *= k;
        table.v[i] *= k * k;
    }
    table.dmin *= c;
    table.dmax *= c;
    table.gmin *= k;
    table.gmax *= k;
    table.w = lagWeights(table);
    return table;
}

// Fitted to the table in other units (its points' variance k times, extent
// c times as large), every model gives the same fit in those units: its
// curve k times as high, its sills k and ranges c times as large, ALFA as it
// was, and the same parameters on the same bounds. The curves agree to a
// ten-thousandth of their height: the fitter stops where steps fall below a
// millionth of each parameter, and along the flat valleys of poorly
// determined fits (double models of one structure, a table without a sill)
// the parameters may stop anywhere in it while the curve hardly moves; so
// parameters are compared only where the tables determine them, and the
// bounds reached but in such a valley.
TEST(ModelFits, EveryModelsFitScalesWithTheData) {
    LagTable boundless;  // no sill within the lags: ranges and shapes run to their bounds
    for (int i = 1; i <= 12; ++i) boundless.addClass(40, 40.0 * 75.0 * i, 40.0 * (2.0 + 1e-3 * i * i), 40.0 * 9.0);
    const struct {
        LagTable table;
        bool determined;
    } tables[] = {{simulatedTable(sphericalModel, 30, 20.0), true},
                  {simulatedTable(gaussianModel, 30, 20.0), true},
                  {boundless, false}};
    const double gammaScales[] = {1.6e7, 1e-6}, distanceScales[] = {1.0, 1000.0};
    for (const auto& [original, determined] : tables) {
        LagTable table = original;
        table.w = lagWeights(table);
        for (const double k : gammaScales) {
            for (const double c : distanceScales) {
                const LagTable scaled = scaledTable(table, k, c);
                for (std::int32_t modelCode = 1; modelCode <= 9; ++modelCode) {
                    SCOPED_TRACE("model " + std::to_string(modelCode) + ", k " + std::to_string(k) + ", c " +
                                 std::to_string(c) + (determined ? "" : ", no sill"));
                    const ModelSetup setup = pairstatStartValues(modelCode, table, kScale);
                    const ModelSetup scaledSetup =
                        pairstatStartValues(modelCode, scaled, {kScale.variance * k, kScale.extent * c});
                    const ModelFit fit = fitOneModel(setup, table, modelCode);
                    const ModelFit inUnits = fitOneModel(scaledSetup, scaled, modelCode);
                    ASSERT_TRUE(fit.status.finished());
                    ASSERT_TRUE(inUnits.status.finished());
                    const double height = *std::max_element(fit.fitted.begin(), fit.fitted.end());
                    for (std::size_t i = 0; i < fit.fitted.size(); ++i)
                        EXPECT_NEAR(inUnits.fitted[i], k * fit.fitted[i], 1e-4 * k * height) << "lag " << i;

                    // The double models without two structures in the table: a valley of equal fits.
                    const bool valley = !determined && modelCode >= 8;
                    if (valley) continue;
                    ModelSetup ended = setup, scaledEnded = scaledSetup;
                    ended.P = fit.P;
                    scaledEnded.P = inUnits.P;
                    const std::vector<fit::BoundStop> stops = fit::parametersOnBounds(ended);
                    const std::vector<fit::BoundStop> scaledStops = fit::parametersOnBounds(scaledEnded);
                    ASSERT_EQ(scaledStops.size(), stops.size());
                    for (std::size_t s = 0; s < stops.size(); ++s) {
                        EXPECT_EQ(scaledStops[s].slot, stops[s].slot);
                        EXPECT_EQ(scaledStops[s].upper, stops[s].upper);
                    }
                    if (!determined) continue;
                    const bool shape = modelCode >= 5 && modelCode <= 7;
                    for (std::size_t p = 0; p < static_cast<std::size_t>(fit.NPAR); ++p) {
                        // Shared order: C0, C1, A1, then ALFA or C2, A2.
                        const bool range = p == 2 || (!shape && p == 4);
                        const double factor = shape && p == 3 ? 1.0 : range ? c : k;
                        EXPECT_NEAR(inUnits.P.values[p], factor * fit.P.values[p],
                                    1e-4 * factor * std::fabs(fit.P.values[p]))
                            << "parameter " << p;
                    }
                }
            }
        }
    }
}

TEST(ModelFits, AnExactFitHasAFiniteCriterion) {
    EXPECT_DOUBLE_EQ(akaikeCriterion(10, 2.0, 3), 10.0 * std::log(2.0) + 6.0);
    const double exact = akaikeCriterion(10, 0.0, 3);
    EXPECT_TRUE(std::isfinite(exact));
    EXPECT_LT(exact, akaikeCriterion(10, 1e-300, 3));
}

TEST(ModelFits, BlockLayout) {
    LagTable table;
    table.h = {1.0, 123456.7};
    table.g = {0.5, 0.0};
    table.v = {1.0, 1.0};
    table.pairs = {3, 4};
    ModelFit model;
    model.modelCode = 7;
    model.NPAR = 4;
    model.P.values = {0.0, 1234.5678, 123456.7, 1.99, 0.0};
    model.SSE = 0.012345678;
    model.AIC = -45.678912;
    model.fitted = {0.25, 99999.4};
    table.w = {1e-3, 12.0};
    const std::vector<std::string> expected{
        "            7",
        "            4",
        "  0.0000",
        "  1234.6",
        " 0.12346E+06",
        "  1.9900",
        "    0.12346E-01    -45.679",
        "            2",
        "     1.0000        0.50000        0.25000        0.10000E-02",
        "    0.12346E+06     0.0000         99999.         12.000",
    };
    EXPECT_EQ(linesOf(variofittedBlock(model, table)), expected);
}

TEST(ModelFits, NineBlocksInModelOrder) {
    const LagTable table = simulatedTable(exponentialModel, 4, 50.0);
    std::ostringstream out;
    const FitAllOutcome outcome = fitAllModels(table, kScale, out);
    ASSERT_TRUE(outcome.fitted) << outcome.problem;
    const std::vector<std::string> lines = linesOf(out.str());
    const std::regex integerLine(R"( +\d+)");
    const std::regex parameterLine(R"([ .\dE+-]{1,12})");
    const std::regex twoValues(R"([ .\dE+-]{16,30})");
    const std::regex fourValues(R"([ .\dE+-]{46,60})");
    std::size_t line = 0;
    for (int modelCode = 1; modelCode <= 9; ++modelCode) {
        SCOPED_TRACE(modelCode);
        const int parameterCount = modelCode <= 4 ? 3 : modelCode <= 7 ? 4 : 5;
        ASSERT_LT(line + 4 + parameterCount + 4, lines.size() + 1);
        EXPECT_EQ(lines[line++], "            " + std::to_string(modelCode));
        EXPECT_EQ(lines[line++], "            " + std::to_string(parameterCount));
        for (int k = 0; k < parameterCount; ++k) {
            EXPECT_TRUE(std::regex_match(lines[line], parameterLine)) << lines[line];
            ++line;
        }
        EXPECT_TRUE(std::regex_match(lines[line], twoValues)) << lines[line];
        ++line;
        EXPECT_EQ(lines[line++], "            4");
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_TRUE(std::regex_match(lines[line], fourValues)) << lines[line];
            // h, g, fitted value and weight in fields of 15 columns.
            EXPECT_NEAR(std::stod(lines[line].substr(0, 15)), table.h[i], 1e-4 * table.h[i]);
            EXPECT_NEAR(std::stod(lines[line].substr(15, 15)), table.g[i], 1e-4 * table.g[i]);
            EXPECT_NEAR(std::stod(lines[line].substr(45)), 10.0, 1e-9);
            ++line;
        }
    }
    EXPECT_EQ(line, lines.size());
}

TEST(ModelFits, ATableThatCannotBeFittedStopsWithAPlainMessageAndWritesNothing) {
    // Semivariances of 1e200 are finite, but their squared errors are not.
    LagTable huge;
    for (int i = 1; i <= 4; ++i) huge.addClass(10, 10.0 * i * i, 1e200 * i * 10, 1e300);
    huge.w.assign(4, 1.0);
    struct Case {
        const char* name;
        LagTable table;
        std::string problem;
    };
    const Case cases[] = {
        {"no class", LagTable{},
         "Error, model 1 cannot be fitted to a lag table of 0 classes; check the data and the request"},
        {"squared errors beyond 64 bits", huge,
         "Error, the fit of model 1 gave a number that is not finite; rescale the coordinates or the values "
         "(for example to other units)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        const FitAllOutcome outcome = fitAllModels(c.table, kScale, out);
        EXPECT_FALSE(outcome.fitted);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(outcome.problem, c.problem);
    }
}

}  // namespace
}  // namespace kestro::pairstat
