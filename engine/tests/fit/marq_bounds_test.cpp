// Bounds, fixed parameters, the preparation of the options, and how each
// outcome of the fitter ends a fit.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/fit/marq.hpp"
#include "engine/testing/marq_test_support.hpp"

namespace {

using namespace kestro::engine::testing;
using kestro::fit::MARQ_BLOCK;
using kestro::fit::MarqTermination;

// With the decay length held at `a`, the model is linear in c0 and c1.
Vector linearPartAt(const Problem& problem, double a) {
    // Weighted normal equations for the columns 1 and exp(-x/a), with weights 1/sigma^2. One
    // direct solve gives the best c0 and c1 for this decay length, so the reference owes nothing
    // to the fitter's own iterations.
    Matrix normal(2, Vector(2, 0.0));
    Vector rightSide(2, 0.0);
    for (std::size_t j = 0; j < problem.x.size(); ++j) {
        const Vector row{1.0, std::exp(-problem.x[j] / a)};
        const double w = 1.0 / (problem.sigma[j] * problem.sigma[j]);
        for (std::size_t r = 0; r < 2; ++r) {
            rightSide[r] += w * row[r] * problem.y[j];
            for (std::size_t c = 0; c < 2; ++c) normal[r][c] += w * row[r] * row[c];
        }
    }
    const Vector solution = multiply(inverse(normal), rightSide);
    // Returned in the parameter order of the full model, so the caller can hand it to problem.phi
    // and compare it with X index by index.
    return {solution[0], solution[1], a};
}

// Runs a fit while recording the parameters of every call of the residual routine.
std::vector<Vector> runRecording(Fit& fit, const Problem& problem, const kestro::fit::MarqLineSink& sink = {}) {
    // MARQ is called directly here so that a wrapper can stand around the residual routine. The
    // result still goes into fit.status, where the tests look for it.
    std::vector<Vector> seen;
    const auto residuals = Fit::residuals(problem);
    fit.status = kestro::fit::MARQ(fit.block, fit.arrays, static_cast<std::int32_t>(problem.x.size()),
                                             [&](MARQ_BLOCK& block, std::span<double> values) {
                                                 // Copied before the residuals are computed, and only
                                                 // the first NV entries of X. Element i is therefore
                                                 // the point of call i + 1, derivative steps and
                                                 // trial points included.
                                                 seen.emplace_back(block.X.begin(), block.X.begin() + block.NV);
                                                 residuals(block, values);
                                             },
                                             sink);
    return seen;
}

// heldAt is the bound the fit should end on: the upper one when the range lies below the free
// optimum, the lower one when it lies above.
struct BoundCase {
    const char* name;
    double lower, upper, heldAt;
};

class MarqBound : public ::testing::TestWithParam<BoundCase> {};

TEST_P(MarqBound, OptimumOutsideTheBoundEndsExactlyOnIt) {
    // The free optimum has a decay length near 2.5.
    const BoundCase& bound = GetParam();
    const Problem problem = exponentialDecay();
    const Vector expected = linearPartAt(problem, bound.heldAt);
    Fit fit;
    // The starting decay length 3.0 is outside both ranges, above 1.5 in one case and below 4.0 in
    // the other. The fitter has to move it into the range before the first evaluation.
    fit.load(problem, {0.0, 1.0, 3.0});
    fit.block.XMIN[2] = bound.lower;
    fit.block.XMAX[2] = bound.upper;
    const std::vector<Vector> seen = runRecording(fit, problem);
    ASSERT_EQ(fit.status.termination, MarqTermination::Finished);
    // Compared without a tolerance: the fitter must store the bound itself, not a value that
    // rounding has left beside it.
    EXPECT_EQ(fit.block.X[2], bound.heldAt);
    // The added 1 makes the tolerance absolute when c0 is small; a purely relative one would
    // shrink to nothing near zero.
    EXPECT_NEAR(fit.block.X[0], expected[0], 1e-5 * (1.0 + std::fabs(expected[0])));
    EXPECT_NEAR(fit.block.X[1], expected[1], 1e-5 * std::fabs(expected[1]));
    // One-sided, because a sum below the reference is no failure. The reference is itself only as
    // good as the rounding of its 2 x 2 solve.
    EXPECT_LE(fit.block.PHI, problem.phi(expected) * (1.0 + 1e-6));
    // Only a derivative step (relative 1e-8) may look past the bound.
    for (const Vector& p : seen) {
        // Twice the derivative step is allowed. For the upper bound 1.5 that admits points up to
        // 1.50000003 and nothing further, so a trial point that overshoots is caught.
        EXPECT_GE(p[2], bound.lower * (1.0 - 2e-8));
        EXPECT_LE(p[2], bound.upper * (1.0 + 2e-8));
    }
}

INSTANTIATE_TEST_SUITE_P(Bounds, MarqBound,
                         ::testing::Values(BoundCase{"Upper", 0.1, 1.5, 1.5}, BoundCase{"Lower", 4.0, 50.0, 4.0}),
                         [](const ::testing::TestParamInfo<BoundCase>& info) { return std::string(info.param.name); });

TEST(MarqMask, FixedParameterStaysPutAndIsNeverPerturbed) {
    const Problem problem = exponentialDecay();
    Fit fit;
    // The fixed value 3.0 is part of the start vector; a nonzero MASK entry then tells the fitter
    // to leave it there.
    fit.load(problem, {0.0, 3.0, 1.0});
    fit.block.MASK[1] = 1;
    const std::vector<Vector> seen = runRecording(fit, problem);
    ASSERT_EQ(fit.status.termination, MarqTermination::Finished);
    EXPECT_EQ(fit.block.X[1], 3.0);
    // Exact equality over all recorded calls also covers the derivative evaluations: a relative
    // step of 1e-8 would show up here as 3.00000003.
    for (const Vector& p : seen) EXPECT_EQ(p[1], 3.0);
    // The other two against a minimiser of the reduced problem.
    const auto reduced = [&](const Vector& q) { return problem.phi({q[0], 3.0, q[1]}); };
    // The reduced problem has two unknowns, c0 and the decay length. The lower limit 1e-3 on the
    // second keeps the search away from a division by zero in exp(-x/a).
    const Vector reference = nelderMead(reduced, {0.0, 1.0}, {-1e30, 1e-3}, {1e30, 1e30}).point;
    EXPECT_LE(fit.block.PHI, reduced(reference) * (1.0 + 1e-6));
    EXPECT_NEAR(fit.block.X[0], reference[0], 1e-4 * (1.0 + std::fabs(reference[0])));
    // Entry 1 of the reduced vector is the decay length, which is X[2] in the full problem because
    // the fixed X[1] is left out.
    EXPECT_NEAR(fit.block.X[2], reference[1], 1e-4 * reference[1]);
}

// One parameter, a constant model: enough to watch the preparation.
Problem constantProblem() {
    Problem problem;
    problem.x = {1.0, 2.0, 3.0};
    problem.y = {3.0, 3.2, 2.9};
    problem.sigma = {1.0, 1.0, 1.0};
    problem.model = [](const Vector& p, double) { return p[0]; };
    return problem;
}

// The first four numbers go into the block before the fit. The last four are expected afterwards:
// firstX at the first residual call, the others read back from the block, where MARQ leaves its
// prepared values.
struct PreparationCase {
    const char* name;
    double X, XMIN, XMAX, DELMIN;
    double firstX, preparedMin, preparedMax, preparedDelmin;
};

class MarqPreparation : public ::testing::TestWithParam<PreparationCase> {};

TEST_P(MarqPreparation, BoundsStartAndStepThreshold) {
    const PreparationCase& c = GetParam();
    const Problem problem = constantProblem();
    Fit fit;
    fit.load(problem, {c.X});
    fit.block.XMIN[0] = c.XMIN;
    fit.block.XMAX[0] = c.XMAX;
    fit.block.DELMIN[0] = c.DELMIN;
    // One iteration is enough, since the preparation is complete before the first residual call.
    // How the fit ends is not checked here.
    fit.block.MAXIT = 1;
    const std::vector<Vector> seen = runRecording(fit, problem);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front()[0], c.firstX);
    EXPECT_EQ(fit.block.XMIN[0], c.preparedMin);
    EXPECT_EQ(fit.block.XMAX[0], c.preparedMax);
    // Compared to within a few units in the last place because a derived threshold is a product;
    // the bounds and the start are plain copies and must match exactly.
    EXPECT_DOUBLE_EQ(fit.block.DELMIN[0], c.preparedDelmin);
}

// A zero DELMIN becomes 1e-6 times |X|, or 1e-6 when X is 0: 250 gives 2.5e-4. It is taken from X
// before X is moved into its range, so a start of 7 with upper bound 5 gives 7e-6, not 5e-6. A
// negative DELMIN is used by magnitude. Equal bounds count as no bounds: both return to -1e30 and
// 1e30, and X stays at 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarqPreparation,
    ::testing::Values(PreparationCase{"DerivedFromX", 250.0, -1e30, 1e30, 0.0, 250.0, -1e30, 1e30, 2.5e-4},
                      PreparationCase{"DerivedAtZero", 0.0, -1e30, 1e30, 0.0, 0.0, -1e30, 1e30, 1e-6},
                      PreparationCase{"NegativeTaken", 1.0, -1e30, 1e30, -0.3, 1.0, -1e30, 1e30, 0.3},
                      PreparationCase{"AboveUpper", 7.0, 1.0, 5.0, 0.0, 5.0, 1.0, 5.0, 7e-6},
                      PreparationCase{"BelowLower", -2.0, 1.0, 5.0, 0.0, 1.0, 1.0, 5.0, 2e-6},
                      PreparationCase{"EmptyRangeDropped", 4.0, 5.0, 5.0, 0.0, 4.0, -1e30, 1e30, 4e-6}),
    [](const ::testing::TestParamInfo<PreparationCase>& info) { return std::string(info.param.name); });

TEST(MarqOutcome, AllMaskedEvaluatesOnceAndReturnsTheStart) {
    const Problem problem = constantProblem();
    Fit fit;
    fit.load(problem, {7.0});
    fit.block.MASK[0] = 1;
    // The start 7.0 is deliberately outside the range 1 to 5. A free parameter would be moved to
    // 5, but a masked one must not be touched.
    fit.block.XMIN[0] = 1.0;
    fit.block.XMAX[0] = 5.0;
    fit.block.NTRACE = -1;
    Lines printed;
    runRecording(fit, problem, printed.sink());
    ASSERT_EQ(fit.status.termination, MarqTermination::Finished);
    // The status is negative although the termination is Finished: the sum was evaluated, but
    // nothing was minimized.
    EXPECT_EQ(fit.status.MQSTAT, -1);
    EXPECT_EQ(fit.block.X[0], 7.0);  // held at its start value
    EXPECT_DOUBLE_EQ(fit.block.PHI, problem.phi({7.0}));
    EXPECT_TRUE(printed.contains(" ******  WARNING...  MASK(J).NE.0 FOR ALL J, IN SUBROUTINE MARQ."));
    EXPECT_TRUE(printed.contains("      PHI WILL BE EVALUATED BUT NOT MINIMIZED."));
    // No step: NF 1 and a gradient norm of 0.
    EXPECT_TRUE(printed.contains("    0 ITERATIONS        NF =    1        PHI ="));
    EXPECT_TRUE(printed.contains(" NORM OF SCALED GRADIENT VECTOR =  0.0000"));
}

TEST(MarqOutcome, BothParametersPushingOutOfTheirUpperBoundsIsACorner) {
    Problem problem;
    problem.x = {0.0, 1.0, 2.0, 3.0};
    // These points lie exactly on 5 + 2x, so from (1, 1) the intercept and the slope both want to
    // grow.
    problem.y = {5.0, 7.0, 9.0, 11.0};
    problem.sigma = {1.0, 1.0, 1.0, 1.0};
    problem.model = [](const Vector& p, double x) { return p[0] + p[1] * x; };
    Fit fit;
    fit.load(problem, {1.0, 1.0});
    // Both upper bounds equal the start, so no free direction is left once each parameter has been
    // held at its bound.
    fit.block.XMAX[0] = 1.0;
    fit.block.XMAX[1] = 1.0;
    fit.block.NTRACE = -1;
    Lines printed;
    fit.run(problem, printed.sink());
    EXPECT_EQ(fit.status.MQSTAT, 3);
    EXPECT_EQ(fit.parameters(), (Vector{1.0, 1.0}));
    // A missing line gives a negative index, so the result is asserted before it is used to reach
    // the line that follows.
    const long fix = printed.find(" FIX  X(  1) =   1.0000000     TEMPORARILY");
    ASSERT_GE(fix, 0);
    EXPECT_EQ(printed.lines[static_cast<std::size_t>(fix) + 1],
              "     TO AVOID VIOLATING A CONSTRAINT.        ITERATION    1");
    // Searched from the top of the output, but required not to come before the record for X(1),
    // which fixes the order of the two holds.
    EXPECT_GE(printed.find(" FIX  X(  2) =   1.0000000     TEMPORARILY"), fix);
    EXPECT_GE(printed.find(" APPARENT CONSTRAINED OPTIMUM LIES IN A CORNER."), fix);
}

TEST(MarqOutcome, AStepCutShortByABoundSkipsTheConvergenceTest) {
    // Slope wanted 2, bound 1.5, start a hair below the bound and a step
    // threshold so large that any unlimited step would count as converged.
    Problem problem;
    problem.x = {0.0, 1.0, 2.0, 3.0};
    problem.y = {1.0, 3.0, 5.0, 7.0};
    problem.sigma = {1.0, 1.0, 1.0, 1.0};
    problem.model = [](const Vector& p, double x) { return p[0] + p[1] * x; };
    Fit fit;
    // Only 1e-9 of room is left below the bound, so the first step towards slope 2 is certain to
    // be cut.
    fit.load(problem, {0.0, 1.5 - 1e-9});
    fit.block.XMAX[1] = 1.5;
    // With thresholds of 10 the size of the step cannot prevent convergence: the exact solution is
    // only 1 away in the intercept and about 0.5 in the slope. Needing a second iteration
    // therefore shows that the test was skipped after the cut.
    fit.block.DELMIN[0] = 10.0;
    fit.block.DELMIN[1] = 10.0;
    fit.block.NTRACE = -1;
    Lines printed;
    fit.run(problem, printed.sink());
    EXPECT_EQ(fit.status.MQSTAT, 1);
    EXPECT_EQ(fit.block.X[1], 1.5);
    const long violated = printed.find(" CONSTRAINT VIOLATED BY X(  2).");
    ASSERT_GE(violated, 0);
    EXPECT_EQ(printed.lines[static_cast<std::size_t>(violated) + 1], " VALUE RESET TO   1.500000");
    // Only the label, 29 characters long, is compared. The factor itself depends on the length of
    // the damped step and is left open.
    EXPECT_EQ(printed.lines[static_cast<std::size_t>(violated) + 2].substr(0, 29), "       USING CUTSTEP FACTOR =");
    EXPECT_TRUE(printed.lines[static_cast<std::size_t>(violated) + 2].ends_with("ITERATION    1"));
    // The second iteration holds the slope at its bound and then converges.
    EXPECT_GE(printed.find(" FIX  X(  2) =   1.5000000     TEMPORARILY", violated), 0);
    EXPECT_GE(printed.find("    2 ITERATIONS"), 0);
}

TEST(MarqBoundLanding, TheLimitingParameterLandsExactlyOnEitherBound) {
    // Over many bounds the shortened step, computed as a fraction of the
    // full one, would often stop an ulp short; the limiting parameter must
    // sit exactly on its bound at the trial point.
    Problem problem;
    problem.x = {0.0, 1.0, 2.0, 3.0};
    problem.y = {1.0, 3.0, 5.0, 7.0};
    problem.sigma = {1.0, 1.0, 1.0, 1.0};
    problem.model = [](const Vector& p, double x) { return p[0] + p[1] * x; };
    int limited = 0;
    // 120 bounds on either side of the wanted slope 2. The upper ones run from 0.3 to about 1.76
    // and the lower ones from 3.7 down to about 2.24, so the optimum is beyond the bound in every
    // case.
    for (int i = 0; i < 120; ++i) {
        for (const bool upper : {true, false}) {
            const double bound = upper ? 0.3 + 0.0123 * i : 3.7 - 0.0123 * i;
            const double start = upper ? 0.17 : 3.9 + 0.001 * i;
            Fit fit;
            fit.load(problem, {0.3 * start, start});
            (upper ? fit.block.XMAX : fit.block.XMIN)[1] = bound;
            fit.block.MAXIT = 1;
            fit.block.NTRACE = -1;
            Lines printed;
            const std::vector<Vector> seen = runRecording(fit, problem, printed.sink());
            // A damped step may stop before it reaches the bound, and such a case says nothing
            // about landing. It is skipped, and the count after the loops makes sure that enough
            // cases remain.
            if (!printed.contains(" CONSTRAINT VIOLATED BY X(  2).")) continue;
            ++limited;
            // Call 1 is the start, calls 2 and 3 are the derivative columns of the two parameters,
            // and call 4 is the trial, found at index 3.
            ASSERT_GE(seen.size(), 4u);
            EXPECT_EQ(seen[3][1], bound) << (upper ? "upper " : "lower ") << bound;  // call 4: the first trial
        }
    }
    // Without this the test would pass even if no step ever met a bound. More than 100 of the 240
    // fits have to be limited.
    EXPECT_GT(limited, 100);
}

TEST(MarqOutcome, UnchangedSumEndsUnderNflatOrGoesOnWithout) {
    // Starting at the exact solution every trial repeats PHI = 0.
    Problem problem;
    problem.x = {0.0, 1.0, 2.0};
    problem.y = {1.0, 3.0, 5.0};
    problem.sigma = {1.0, 1.0, 1.0};
    problem.model = [](const Vector& p, double x) { return p[0] + p[1] * x; };
    // The same start is run twice. With NFLAT set, an unchanged sum ends the fit with status 2;
    // without it the fit goes on to the ordinary convergence, status 1.
    for (const std::int32_t NFLAT : {1, 0}) {
        Fit fit;
        fit.load(problem, {1.0, 2.0});
        fit.block.NFLAT = NFLAT;
        fit.run(problem);
        EXPECT_EQ(fit.status.MQSTAT, NFLAT != 0 ? 2 : 1) << NFLAT;
        EXPECT_EQ(fit.parameters(), (Vector{1.0, 2.0}));
        // Exact zero is a fair demand: 1 + 2x has no rounding error at these points, so all
        // residuals vanish.
        EXPECT_EQ(fit.block.PHI, 0.0);
    }
}

TEST(MarqOutcome, IterationAndEvaluationLimits) {
    const Problem problem = exponentialDecay();
    {
        Fit fit;
        fit.load(problem, {0.0, 1.0, 1.0});
        fit.block.MAXIT = 2;
        // At this print level only the closing record appears, so the whole output can be compared
        // line by line, the two blank lines included.
        fit.block.NTRACE = -3;
        Lines printed;
        fit.run(problem, printed.sink());
        EXPECT_EQ(fit.status.MQSTAT, -6);
        EXPECT_EQ(printed.lines, (std::vector<std::string>{
                                     "", "", " MAXIMUM NUMBER OF ITERATIONS REACHED IN MARQ.        MAXIT =    2"}));
        // Stopping at a limit must still leave PHI and X consistent: the sum belongs to the
        // parameters that are returned.
        EXPECT_DOUBLE_EQ(fit.block.PHI, problem.phi(fit.parameters()));
    }
    {
        Fit fit;
        fit.load(problem, {0.0, 1.0, 1.0});
        // With three free parameters, the start, three derivative columns and the first trial
        // already make five calls.
        fit.block.NFMAX = 5;
        fit.block.NTRACE = -3;
        Lines printed;
        fit.run(problem, printed.sink());
        EXPECT_EQ(fit.status.MQSTAT, -7);
        EXPECT_EQ(printed.lines, (std::vector<std::string>{"", "", " NF HAS REACHED NFMAX =       5IN MARQ."}));
    }
}

TEST(MarqOutcome, TooManyRejectedTrialsReturnTheIterationStart) {
    // Every point away from the start is far worse.
    const Problem base = exponentialDecay();
    const Vector start{0.5, 4.0, 2.5};
    // The penalized model works on a copy while base keeps the plain one. The lambda refers to
    // base, so base has to outlive the fit.
    Problem problem = base;
    problem.model = [&base, start](const Vector& p, double x) {
        double distance = 0.0;
        // The largest relative change over the three parameters. Dividing by start[k] requires
        // nonzero start values. A derivative step of 1e-8 stays under the 1e-6 limit, so the
        // derivatives look normal, while a larger trial step adds 100 to the fitted values.
        for (std::size_t k = 0; k < 3; ++k) distance = std::max(distance, std::fabs(p[k] - start[k]) / start[k]);
        return base.model(p, x) + (distance > 1e-6 ? 100.0 : 0.0);
    };
    Fit fit;
    fit.load(problem, start);
    fit.block.MAXSUB = 3;
    fit.block.NTRACE = 1;
    Lines printed;
    fit.run(problem, printed.sink());
    EXPECT_EQ(fit.status.MQSTAT, -1);
    EXPECT_EQ(fit.parameters(), start);
    // The plain model gives the expected sum, because the penalty is zero at the start itself.
    EXPECT_DOUBLE_EQ(fit.block.PHI, base.phi(start));
    long rejected = 0;
    // Each search resumes one line after the last hit, so the loop counts the printed rejections
    // and ends when find returns a negative index.
    for (long i = printed.find("OLD PHI"); i >= 0; i = printed.find("OLD PHI", i + 1)) ++rejected;
    // One more than MAXSUB: three rejections are within the limit, and the fourth exceeds it and
    // ends the fit.
    EXPECT_EQ(rejected, 4);
    EXPECT_TRUE(printed.contains(" EXCEEDED MAXIMUM NUMBER OF SUBITERATIONS =  3 IN MARQ."));
}

TEST(MarqOutcome, NoUsableDirectionIsRankBelowOne) {
    // Fitted values that do not depend on the parameters.
    Problem problem = exponentialDecay();
    // Perturbing a parameter changes nothing here, so the derivative columns are exactly zero and
    // the normal matrix has no usable pivot: rank 0 of order 3.
    problem.model = [](const Vector&, double x) { return 1.0 + x; };
    Fit fit;
    fit.load(problem, {0.0, 1.0, 1.0});
    fit.block.NTRACE = -2;
    Lines printed;
    fit.run(problem, printed.sink());
    EXPECT_EQ(fit.status.MQSTAT, -4);
    EXPECT_EQ(fit.parameters(), (Vector{0.0, 1.0, 1.0}));
    const long dangerous = printed.find(" ********  POSSIBLY DANGEROUS VALUE OF COEFFICIENT....");
    ASSERT_GE(dangerous, 0);
    EXPECT_EQ(printed.lines[static_cast<std::size_t>(dangerous) + 1],
              "      QSAV(  1,  1) =   0.000000              ITERATION    1");
    const long rank = printed.find(" RANK-DEFICIENT NORMAL EQUATIONS IN MARQ.");
    ASSERT_GE(rank, 0);
    EXPECT_EQ(printed.lines[static_cast<std::size_t>(rank) + 1],
              "        RANK =   0        ORDER OF MATRIX =   3        ITERATION    1");
    // The error analysis finds the matrix singular.
    const long singular = printed.find(" THE SECOND DERIVATIVE MATRIX IS SINGULAR IN MQERR.");
    ASSERT_GE(singular, 0);
    EXPECT_EQ(printed.lines[static_cast<std::size_t>(singular) + 1], "        RANK =  0        ORDER =  3");
    EXPECT_EQ(printed.lines[static_cast<std::size_t>(singular) + 2], " THEREFORE ALL PARAMETER ERRORS ARE INFINITE.");
}

TEST(MarqOutcome, RankDeficientSystemRaisesLambdaAndIsBoundedWhenItCannot) {
    // Two parameters with identical Jacobian columns from the caller's own
    // Jacobian; with lambda near 0 the damped system is singular.
    Problem problem;
    problem.x = {0.0, 1.0, 2.0, 3.0};
    problem.y = {3.0, 3.0, 3.0, 3.0};
    problem.sigma = {1.0, 1.0, 1.0, 1.0};
    problem.model = [](const Vector& p, double) { return p[0] + p[1]; };
    // Both columns are 1 at all four points, so J'J is {{4, 4}, {4, 4}}, which has rank 1. Only
    // the sum p0 + p1 can be determined.
    const kestro::fit::MarqJacobianRoutine ones = [](MARQ_BLOCK&, std::int32_t, std::int32_t NPTS,
                                                     kestro::fit::MarqArrays& arrays) {
        for (std::int32_t j = 0; j < NPTS; ++j) {
            arrays.P(j, 0) = 1.0;
            arrays.P(j, 1) = 1.0;
        }
    };
    for (const double FACMAX : {10.0, 1.0}) {
        Fit fit;
        fit.load(problem, {0.0, 0.0});
        fit.block.KORDIF = 3;
        // Added to 1, a value of 1e-20 is lost in double precision, so at first the damping cannot
        // lift the rank. FACMAX then decides whether lambda may grow until it does.
        fit.block.LAMBDA0 = 1e-20;
        fit.block.FACMAX = FACMAX;
        fit.status = kestro::fit::MARQ(fit.block, fit.arrays, 4, Fit::residuals(problem), {}, ones);
        ASSERT_EQ(fit.status.termination, MarqTermination::Finished);
        if (FACMAX > 1.0) {
            EXPECT_GT(fit.status.MQSTAT, 0);
            // Only the sum is checked: the pairs (1, 2) and (1.5, 1.5) fit the constant 3 equally
            // well.
            EXPECT_NEAR(fit.block.X[0] + fit.block.X[1], 3.0, 1e-6);
        } else {
            // lambda cannot grow: the retries stop like rejected trials.
            EXPECT_EQ(fit.status.MQSTAT, -1);
            EXPECT_EQ(fit.parameters(), (Vector{0.0, 0.0}));
        }
    }
}

}  // namespace
