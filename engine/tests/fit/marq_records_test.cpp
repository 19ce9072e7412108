// The printed records at each print level, on a line fitted from its exact
// solution, where every printed value is known; the expected lines are
// written out by hand from the edit descriptors.
#include <gtest/gtest.h>

#include "engine/fit/marq.hpp"
#include "engine/testing/marq_test_support.hpp"

namespace {

using namespace kestro::engine::testing;

// y = 1 + 2 x at x = 0, 1, 2, fitted from p = (1, 2): the first trial
// repeats PHI = 0 and the fit ends under NFLAT after one iteration.
struct TinyFit {
    Problem problem;
    // The two capacities come back in the start records as LPDMA = 10 and LPDMB = 20, so a change
    // here needs the same change in startRecords.
    Fit fit{kestro::fit::MarqCapacity{10, 20}};
    Lines printed;
    // The whole fit runs inside the constructor, so a test can read the printed lines and the
    // status as soon as the object exists. NTRACE is the one setting that differs between tests.
    explicit TinyFit(std::int32_t NTRACE) {
        problem.x = {0.0, 1.0, 2.0};
        problem.y = {1.0, 3.0, 5.0};
        // Unit sigmas leave residuals and Jacobian unweighted. That keeps the hand arithmetic in
        // whole numbers: the products of the columns (1, 1, 1) and (0, 1, 2) sum to 3, 3 and 5.
        problem.sigma = {1.0, 1.0, 1.0};
        problem.model = [](const Vector& p, double x) { return p[0] + p[1] * x; };
        fit.load(problem, {1.0, 2.0});
        fit.block.NTRACE = NTRACE;
        fit.run(problem, printed.sink());
    }
};

// Start records: heading, MASK, X, XMAX, XMIN, DELMIN, options, PHI and lambda.
std::vector<std::string> startRecords(const std::string& ntrace) {
    // The caller passes the print level already padded to four characters, for example two blanks
    // and "-1" or three blanks and "0", because the field is right-justified. The DELMIN values
    // are RELMIN times the start values: 1e-6 x 1 and 1e-6 x 2.
    return {
        "1MARQ....  BEGIN NONLINEAR LEAST SQUARES SOLUTION",
        "",
        " MASK  =      0" + blanks(12) + "0",
        "",
        " X     =   1.0000" + blanks(4) + "   2.0000",
        "",
        " XMAX  =  1.00000E+30  1.00000E+30",
        "",
        " XMIN  = -1.00000E+30 -1.00000E+30",
        "",
        " DELMIN=  1.00000E-06  2.00000E-06",
        "",
        "",
        " NV =" + blanks(10) + "2" + blanks(8) + "NPTS =" + blanks(10) + "3" + blanks(8) + "LPDMA =" + blanks(9) + "10",
        "",
        " LPDMB =" + blanks(9) + "20" + blanks(8) + "NTRACE =" + ntrace + blanks(8) + "METHD =  1",
        "",
        " KALCP =  0" + blanks(8) + "KORDIF = 1" + blanks(8) + "NFLAT = 1" + blanks(8) + "NFMAX =    1000000",
        "",
        " MAXIT =     100" + blanks(8) + "MAXSUB =    30",
        "",
        " CRIT = 0.70711    " + blanks(8) + "RELDIF = 1.00000E-08" + blanks(8) + "RELMIN = 1.00000E-06",
        "",
        "",
        " PHI (THE SUM OF SQUARES) =  0.0000000    " + blanks(10) + "LAMBDA =  1.0000",
        "",
        "",
    };
}

std::vector<std::string> outcomeAndSummary() {
    // NF = 4 adds up as one evaluation at the start, one forward difference for each of the two
    // parameters and one trial. LAMBDA still shows its starting value of 1, and the final X equals
    // the start because the step is zero.
    return {
        "",
        "",
        " CONVERGENCE ACHIEVED UNDER THE NFLAT OPTION IN MARQ.",
        "",
        "    1 ITERATIONS" + blanks(8) + "NF =    4" + blanks(8) + "PHI =  0.0000000",
        "",
        blanks(8) + "FMGN =  1.0000    " + blanks(8) + "LAMBDA =  1.0000",
        "",
        " NORM OF SCALED GRADIENT VECTOR =  0.0000",
        "",
        " X(*) =",
        "    1.000000    " + std::string("   2.000000"),
    };
}

std::vector<std::string> residualTable() {
    const std::string one = "  1.0000000E+00", zero = "  0.0000E+00", unit = "  1.0000E+00";
    // The fitted line passes through every point, so Y and FIT agree in each row and both
    // deviation columns are zero. The YSIG column repeats the unit sigmas.
    return {
        "",
        "",
        "",
        "    J     Y(J)          FIT(J)      Y(J)-FIT(J)  YSIG(J)   (Y-FIT)/YSIG",
        "",
        "    1" + one + one + zero + unit + zero,
        "    2  3.0000000E+00  3.0000000E+00" + zero + unit + zero,
        "    3  5.0000000E+00  5.0000000E+00" + zero + unit + zero,
    };
}

std::vector<std::string> deviationsAndErrorAnalysis() {
    // All numbers follow from three points and two parameters. N.D.F. is 3 - 2 = 1, giving the
    // spread sqrt(2) = 1.4142. The scaled off-diagonal element is 3 / sqrt(3 x 5) = 0.7746, and
    // inverting the matrix turns its sign, hence the correlation -0.7746. With every deviation
    // equal to zero, the maximum is reported at the first point.
    return {
        "",
        "",
        " NUMBER OF DEGREES OF FREEDOM =   1.0000",
        "",
        " R.M.S. SCALED DEVIATION OF DATA FROM FIT =  0.0000",
        "",
        " MAXIMUM SCALED DEVIATION 0F  0.0000",
        "     OCCURRED AT DATA POINT NUMBER     1",
        // Error analysis: scaled matrix of J'J = [[3, 3], [3, 5]].
        "",
        "",
        "",
        " SUBROUTINE MQERR.",
        "",
        " QSAV(*,*) (PT*P, SCALED, WHERE P IS THE JACOBIAN) =",
        "",
        "   1     1.0000",
        "",
        "   2    0.77460       1.0000",
        "",
        "",
        "",
        " NUMBER OF DEGREES OF FREEDOM (N.D.F.) = (NPTS-NACTIV) =    1",
        "",
        " EXPECTED VALUE OF PHI = N.D.F. PLUS OR MINUS SQRT(2*N.D.F.)",
        blanks(23) + "=    1 PLUS OR MINUS  1.4142",
        "",
        " ACTUAL VALUE OF PHI =  0.0000",
        "",
        " RESCALING FACTOR = SQRT(PHI/N.D.F.) =  0.0000",
        // Inflation 1 / (1 - 9/15) = 2.5.
        "",
        "",
        "",
        " MAXIMUM VARIANCE INFLATION FACTOR =  2.5000     = CONDITION NUMBER",
        "",
        "",
        " APPROXIMATE STANDARD ERRORS....",
        blanks(57) + "RESCALED",
        "   J      MASK(J)       X(J)             ERROR            ERROR",
        // Errors sqrt(5/6) and sqrt(1/2); rescaled by sqrt(0 / 1).
        "",
        "   1         0       1.0000000    " + blanks(4) + "  0.91287    " + blanks(4) + "   0.0000",
        "",
        "   2         0       2.0000000    " + blanks(4) + "  0.70711    " + blanks(4) + "   0.0000",
        "",
        "",
        "",
        " LOWER TRIANGLE OF THE CORRELATION MATRIX....",
        "",
        blanks(11) + "K  =  1" + blanks(11) + "2",
        "",
        blanks(6) + "MASK(K) =  0" + blanks(11) + "0",
        "",
        "   J  MASK(J)",
        "",
        "   1     0     1.000",
        "",
        "   2     0   -0.7746       1.000",
    };
}

// Line by line, so that a failure names the line that differs.
void expectLines(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
    for (std::size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        const std::string a = i < actual.size() ? actual[i] : "<none>";
        const std::string e = i < expected.size() ? expected[i] : "<none>";
        EXPECT_EQ(a, e) << "line " << i;
    }
}

std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
    // The parts are joined in the order given, which has to be the order in which the fitter
    // prints them.
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(MarqRecords, SilentLevelsPrintNothingOnAnOrdinaryFit) {
    for (const std::int32_t NTRACE : {-4, -3, -2}) {
        TinyFit tiny(NTRACE);
        EXPECT_TRUE(tiny.printed.lines.empty()) << NTRACE;
        // The status shows that the fit really ran to its end, so the empty output is due to the
        // print level and not to a fit that did nothing.
        EXPECT_EQ(tiny.fit.status.MQSTAT, 2);
    }
}

TEST(MarqRecords, LevelMinusOnePrintsStartOutcomeSummaryAndErrorAnalysis) {
    TinyFit tiny(-1);
    // No residual table is expected here: the deviations follow directly after the summary.
    expectLines(tiny.printed.lines,
                concat({startRecords(blanks(2) + "-1"), outcomeAndSummary(), deviationsAndErrorAnalysis()}));
}

TEST(MarqRecords, LevelZeroAddsTheResidualTable) {
    TinyFit tiny(0);
    // The table belongs between the summary and the deviations; the other blocks are the same as
    // at level -1 apart from the printed level itself.
    expectLines(tiny.printed.lines, concat({startRecords(blanks(3) + "0"), outcomeAndSummary(), residualTable(),
                                            deviationsAndErrorAnalysis()}));
}

TEST(MarqRecords, IterationLevelsAddTheirRecordsInsideTheIteration) {
    for (const std::int32_t NTRACE : {1, 2, 3}) {
        TinyFit tiny(NTRACE);
        const std::vector<std::string>& lines = tiny.printed.lines;
        const std::vector<std::string> start = startRecords(blanks(3) + std::to_string(NTRACE));
        // This has to stop the test before the next statement, which would otherwise form an
        // iterator beyond the end of a short output.
        ASSERT_GT(lines.size(), start.size());
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(start.size())), start);

        // From here on the index walks through the output one line at a time. The optional blocks
        // advance it only at the levels that print them, so the order of the checks below is the
        // required order of the records.
        std::size_t at = start.size();
        EXPECT_EQ(lines[at++], "ITERATION    1" + blanks(8) + "FMGN =  1.0    " + blanks(8) + "LAMBDA =  1.0");
        if (NTRACE >= 3) {
            // For p0 + p1 x the row of a point is (1, x), so the second column lists x = 0, 1, 2.
            // Five printed decimals hide the rounding of the difference quotients.
            const std::vector<std::string> jacobian{
                "", " P(*,*) (THE JACOBIAN MATRIX) =", "",
                "   1    1.00000E+00  0.00000E+00",
                "   2    1.00000E+00  1.00000E+00",
                "   3    1.00000E+00  2.00000E+00"};
            for (const std::string& expected : jacobian) EXPECT_EQ(lines[at++], expected);
        }
        // The gradient is zero since the residuals at the start are all zero.
        const std::vector<std::string> gradient{"", " SCALED GRADIENT VECTOR GRAD(*) =",
                                                "      0.0000    " + std::string("     0.0000")};
        for (const std::string& expected : gradient) EXPECT_EQ(lines[at++], expected);
        if (NTRACE >= 2) {
            // Only the lower triangle is printed, with 3 / sqrt(15) = 0.774597 off the diagonal.
            const std::vector<std::string> matrix{
                "", " QSAV(*,*) (PT*P, SCALED, WHERE P IS THE JACOBIAN MATRIX) =", "",
                "   1    1.00000E+00",
                "   2    7.74597E-01  1.00000E+00"};
            for (const std::string& expected : matrix) EXPECT_EQ(lines[at++], expected);
        }
        EXPECT_EQ(lines[at++], "");
        EXPECT_EQ(lines[at++], " CORRECTION VECTOR H(*) =");
        ++at;  // the zero step, whose sign the elimination decides
        // A zero step makes the trial point print the same values as the start.
        const std::vector<std::string> trial{"", " X(*) =", "    1.000000    " + std::string("   2.000000")};
        for (const std::string& expected : trial) EXPECT_EQ(lines[at++], expected);
        // The outcome and the rest as at level 0.
        const std::vector<std::string> rest =
            concat({outcomeAndSummary(), residualTable(), deviationsAndErrorAnalysis()});
        // Comparing through to the last line also proves that no second iteration was recorded and
        // that nothing follows the error analysis.
        expectLines(std::vector<std::string>(lines.begin() + static_cast<long>(at), lines.end()), rest);
    }
}

TEST(MarqRecords, NoDegreesOfFreedomMakesEveryRescaledErrorInfinite) {
    // Two points, two parameters: NDF = 0, no r.m.s. line, rescaled errors 1e30.
    Problem problem;
    problem.x = {0.0, 1.0};
    problem.y = {1.0, 4.0};
    problem.sigma = {1.0, 1.0};
    problem.model = [](const Vector& p, double x) { return p[0] + p[1] * x; };
    Fit fit;
    fit.load(problem, {0.0, 0.0});
    // Level -1 is enough to get the error analysis checked below, without iteration records or the
    // residual table.
    fit.block.NTRACE = -1;
    Lines printed;
    fit.run(problem, printed.sink());
    EXPECT_TRUE(printed.contains(" NUMBER OF DEGREES OF FREEDOM =   0.0000"));
    EXPECT_FALSE(printed.contains("R.M.S. SCALED DEVIATION"));
    EXPECT_TRUE(printed.contains(" RESCALING FACTOR = SQRT(PHI/N.D.F.) = 1.00000E+30"));
    const long table = printed.find("   J      MASK(J)       X(J)");
    ASSERT_GE(table, 0);
    // The two parameter rows stand 2 and 4 lines below the heading because a blank line precedes
    // each of them, as in deviationsAndErrorAnalysis.
    for (std::size_t row : {2u, 4u}) {
        // Matching the end of the row picks out the rescaled error, which is the last column; the
        // other columns are left unchecked.
        EXPECT_TRUE(printed.lines[static_cast<std::size_t>(table) + row].ends_with("    1.00000E+30"))
            << printed.lines[static_cast<std::size_t>(table) + row];
    }
}

}  // namespace
