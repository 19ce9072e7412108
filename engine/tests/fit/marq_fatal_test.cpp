// The four records after which the calling program must stop: their exact
// text whatever the print level, and that the fitter does nothing after them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/fit/marq.hpp"
#include "engine/testing/marq_test_support.hpp"

namespace {

using namespace kestro::engine::testing;
using kestro::fit::MARQ_BLOCK;
using kestro::fit::MarqTermination;

// Pads on the left, as a right-aligned number field does: "200" in width 14 becomes eleven blanks
// and the digits. The text must not be longer than the width, since the unsigned difference would
// wrap around.
std::string right(const std::string& text, std::size_t width) { return blanks(width - text.size()) + text; }

// The last line gets a newline too, which is the form the status message has.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Points on 1 + 2x, shifted by 0.1 up and down in turn: 1.1, 2.9, 5.1 and 6.9 for four points. The
// residuals therefore cannot all become zero.
Problem lineProblem(std::size_t points) {
    Problem problem;
    for (std::size_t j = 0; j < points; ++j) {
        problem.x.push_back(static_cast<double>(j));
        problem.y.push_back(1.0 + 2.0 * static_cast<double>(j) + (j % 2 == 0 ? 0.1 : -0.1));
        problem.sigma.push_back(1.0);
    }
    problem.model = [](const Vector& p, double x) { return p[0] + p[1] * x; };
    return problem;
}

struct InputCase {
    const char* name;
    std::int32_t NV, NPTS, KALCP;
};

class MarqInputError : public ::testing::TestWithParam<InputCase> {};

TEST_P(MarqInputError, PrintsTheRecordAndStopsBeforeAnyEvaluation) {
    const InputCase& c = GetParam();
    // At -4 the record is printed alone, at -1 the heading comes before it. The record has to be
    // the same in both cases.
    for (const std::int32_t NTRACE : {-4, -1}) {
        // Room for 10 points and 20 parameters, so the cases with 11 points and 21 parameters are
        // each one too many.
        Fit fit(kestro::fit::MarqCapacity{10, 20});
        // The defaults must come first, because MQDFLT resets NTRACE and KALCP and would undo the
        // values of the case.
        MQDFLT(fit.block);
        fit.block.NTRACE = NTRACE;
        fit.block.NV = c.NV;
        fit.block.KALCP = c.KALCP;
        int calls = 0;
        Lines printed;
        const kestro::fit::MarqStatus result = kestro::fit::MARQ(
            fit.block, fit.arrays, c.NPTS, [&](MARQ_BLOCK&, std::span<double>) { ++calls; }, printed.sink());
        EXPECT_EQ(result.termination, MarqTermination::InputError);
        EXPECT_EQ(calls, 0);
        std::vector<std::string> expected;
        if (NTRACE == -1) expected.push_back("1MARQ....  BEGIN NONLINEAR LEAST SQUARES SOLUTION");
        expected.insert(expected.end(),
                        {"", "", " ******  ILLEGAL INPUT VALUE IN SUBROUTINE MARQ.",
                         "      NV =" + right(std::to_string(c.NV), 14) + "      NVMAX =" + right("200", 14) +
                             "      NPTS =" + right(std::to_string(c.NPTS), 14),
                         "      LPDMA =" + right("10", 14) + "      LPDMB =" + right("20", 14) + "      KALCP =" +
                             right(std::to_string(c.KALCP), 14)});
        EXPECT_EQ(printed.lines, expected);
        // The status carries the record alone, whatever else was printed before it.
        const std::vector<std::string> record(expected.end() - 5, expected.end());
        EXPECT_EQ(result.message, joined(record));
    }
}

// Each case breaks one rule and keeps the other values acceptable, so a refusal can be traced to
// that rule.
INSTANTIATE_TEST_SUITE_P(Cases, MarqInputError,
                         ::testing::Values(InputCase{"MorePointsThanTheArraysHold", 2, 11, 0},
                                           InputCase{"MoreParametersThanTheArraysHold", 21, 5, 0},
                                           InputCase{"NoParameter", 0, 5, 0}, InputCase{"NoPoint", 2, 0, 0},
                                           InputCase{"PointByPointModeNotOffered", 2, 5, 1}),
                         [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

TEST(MarqFatal, EvaluationWithANonPositiveSigma) {
    // badPoint counts from 0, while JPT in the printed record counts from 1: index 1 is reported
    // as point 2. Both settings of LEQU are covered, and so are a zero and a negative divisor.
    struct Case {
        std::int32_t LEQU;
        std::size_t badPoint;
        double badSigma;
        std::string second;
    };
    const std::vector<Case> cases{
        {0, 1, 0.0, "      JPT =    2      SIG =   0.0000     IS .LE. ZERO."},
        {1, 0, -2.0, "      JPT =    1      SIG =  -2.0000     IS .LE. ZERO."},
    };
    const Problem problem = lineProblem(4);
    for (const Case& c : cases) {
        Fit fit;
        fit.load(problem, {0.0, 0.0});
        fit.block.LEQU = c.LEQU;
        // Spoiled in the fitter's own array after loading, so the shared problem keeps its good
        // sigmas for the next case.
        fit.arrays.YSIG()[c.badPoint] = c.badSigma;
        Lines printed;
        fit.run(problem, printed.sink());
        EXPECT_EQ(fit.status.termination, MarqTermination::FuncSigmaNotPositive);
        EXPECT_EQ(printed.lines, (std::vector<std::string>{
                                     "", " ERROR IN FUNC....   LEQU = " + std::to_string(c.LEQU), c.second}));
        EXPECT_EQ(fit.status.message, joined(printed.lines));
    }
    // A divisor that is not a number is refused as well.
    Fit fit;
    fit.load(problem, {0.0, 0.0});
    // A comparison with NaN is false, so a plain test for "less than or equal to zero" would let
    // this value through. The check has to refuse whatever is not positive.
    fit.arrays.YSIG()[2] = std::nan("");
    fit.run(problem);
    EXPECT_EQ(fit.status.termination, MarqTermination::FuncSigmaNotPositive);
}

TEST(MarqFatal, NonPositiveSigmaMetWhileFormingTheNormalEquations) {
    // The residual routine spoils YSIG(3) during the derivatives, after the
    // starting evaluation has accepted every divisor.
    const Problem problem = lineProblem(4);
    Fit fit;
    fit.load(problem, {0.0, 0.0});
    int calls = 0;
    const auto residuals = Fit::residuals(problem);
    Lines printed;
    fit.status = kestro::fit::MARQ(
        fit.block, fit.arrays, 4,
        [&](MARQ_BLOCK& block, std::span<double> values) {
            // Call 2 is the first derivative column. A zero set there is first met when the rows
            // are weighted for the normal equations, which gives this record instead of the one
            // from FUNC.
            if (++calls == 2) fit.arrays.YSIG()[2] = 0.0;
            residuals(block, values);
        },
        printed.sink());
    EXPECT_EQ(fit.status.termination, MarqTermination::IllegalYsig);
    EXPECT_EQ(calls, 3);  // start and the two derivative columns, nothing after
    EXPECT_EQ(printed.lines,
              (std::vector<std::string>{"", " ILLEGAL YSIG IN MARQ:  LEQU =" + right("0", 11),
                                        "     JPT =" + right("3", 11) + "     SIG =   0.000000"}));
    EXPECT_EQ(fit.status.message, joined(printed.lines));
}

TEST(MarqFatal, DerivativeStepThatDoesNotMoveTheParameter) {
    const Problem problem = lineProblem(4);
    Fit fit;
    fit.load(problem, {0.0, 1.0});
    fit.block.MASK[0] = 1;  // the record names the parameter, not its column
    // Near 1.0 neighbouring doubles are about 1e-16 apart, so 1.0 + 1e-20 is 1.0 again and the
    // difference quotient would have a zero divisor.
    fit.block.RELDIF = 1e-20;
    int calls = 0;
    const auto residuals = Fit::residuals(problem);
    Lines printed;
    fit.status = kestro::fit::MARQ(
        fit.block, fit.arrays, 4,
        [&](MARQ_BLOCK& block, std::span<double> values) {
            ++calls;
            residuals(block, values);
        },
        printed.sink());
    EXPECT_EQ(fit.status.termination, MarqTermination::DerivStepUnusable);
    // Only the starting evaluation took place: the step is found useless before the residual
    // routine is called with it.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(fit.block.X[1], 1.0);
    // XPLUS and XMINUS both print as 1.000000, which shows that the step was lost. JX is 2
    // although this parameter is the only free one.
    EXPECT_EQ(printed.lines,
              (std::vector<std::string>{
                  "", " ******  UNABLE TO COMPUTE A SUITABLE VALUE FOR DEL IN SUBROUTINE DERIV.",
                  "      RELDIF =  1.0000000E-20      JX =" + right("2", 11) +
                      "      XSAVE =   1.000000          DEL =  1.0000000E-20",
                  "      XPLUS =   1.000000          XMINUS =   1.000000"}));
    EXPECT_EQ(fit.status.message, joined(printed.lines));
}

}  // namespace
