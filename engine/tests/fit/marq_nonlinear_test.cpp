// The fitter on nonlinear problems against minimisers written here: the
// returned sum of squares may exceed theirs by at most 1e-6 relative, and the
// parameters agree where the optimum is well conditioned. Every method and
// derivative mode of the fitter must get there.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/fit/marq.hpp"
#include "engine/testing/marq_test_support.hpp"

namespace {

using namespace kestro::engine::testing;

// Allowed excess of the fitter's sum of squares over the reference minimum.
constexpr double kPhiTolerance = 1e-6;

Vector exponentialJacobian(const Vector& p, double x) {
    const double e = std::exp(-x / p[2]);
    return {1.0, e, p[1] * e * x / (p[2] * p[2])};
}

double spherical(const Vector& p, double h) {
    // nugget p0, sill p1, range p2
    if (h >= p[2]) return p[0] + p[1];
    const double r = h / p[2];
    return p[0] + p[1] * (1.5 * r - 0.5 * r * r * r);
}

// A spherical-variogram-like lag table weighted like the calculator's fits.
Problem sphericalVariogram() {
    Problem problem;
    for (int j = 1; j <= 20; ++j) {
        const double h = 12.0 * j;
        problem.x.push_back(h);
        problem.y.push_back(spherical({2.0, 8.0, 130.0}, h) + 0.3 * std::sin(1.9 * j + 0.5));
        problem.sigma.push_back(1.0 / std::sqrt(30.0 + 5.0 * j));
    }
    problem.model = spherical;
    return problem;
}

struct MethodCase {
    const char* name;
    std::int32_t METHD;
    std::int32_t KORDIF;
};

class MarqNonlinear : public ::testing::TestWithParam<MethodCase> {};

TEST_P(MarqNonlinear, ExponentialDecayReachesTheGaussNewtonMinimum) {
    const Problem problem = exponentialDecay();
    const Vector start{0.0, 1.0, 1.0};
    const Vector reference = gaussNewton(problem, exponentialJacobian, nelderMead([&](const Vector& p) {
        return problem.phi(p);
    }, start, {-1e30, -1e30, 1e-3}, {1e30, 1e30, 1e30}).point);
    const double referencePhi = problem.phi(reference);

    Fit fit;
    fit.load(problem, start);
    fit.block.METHD = GetParam().METHD;
    fit.block.KORDIF = GetParam().KORDIF;
    fit.run(problem);
    ASSERT_EQ(fit.status.termination, kestro::fit::MarqTermination::Finished);
    EXPECT_GT(fit.status.MQSTAT, 0) << "status " << fit.status.MQSTAT;
    EXPECT_LE(fit.block.PHI, referencePhi * (1.0 + kPhiTolerance));
    EXPECT_DOUBLE_EQ(fit.block.PHI, problem.phi(fit.parameters()));
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(fit.block.X[k], reference[k], 1e-3 * std::fabs(reference[k])) << k;
    }
}

TEST_P(MarqNonlinear, SphericalVariogramReachesTheNelderMeadMinimumInsideItsBounds) {
    const Problem problem = sphericalVariogram();
    // Start values and bounds as the variogram fits set them.
    double gmin = 1e30, gmax = -1e30;
    for (const double g : problem.y) {
        gmin = std::min(gmin, g);
        gmax = std::max(gmax, g);
    }
    const Vector start{gmin, gmax - gmin, problem.x.back() / 1.5};
    const Vector lower{0.0, 1e-5, 1e-5}, upper{50000.0, 50000.0, 50000.0};
    const Vector reference = nelderMead([&](const Vector& p) { return problem.phi(p); }, start, lower, upper).point;
    const double referencePhi = problem.phi(reference);

    Fit fit;
    fit.load(problem, start);
    for (std::size_t k = 0; k < 3; ++k) {
        fit.block.XMIN[k] = lower[k];
        fit.block.XMAX[k] = upper[k];
    }
    fit.block.METHD = GetParam().METHD;
    fit.block.KORDIF = GetParam().KORDIF;
    fit.run(problem);
    ASSERT_EQ(fit.status.termination, kestro::fit::MarqTermination::Finished);
    EXPECT_LE(fit.block.PHI, referencePhi * (1.0 + kPhiTolerance));
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_GE(fit.block.X[k], lower[k]);
        EXPECT_LE(fit.block.X[k], upper[k]);
        EXPECT_NEAR(fit.block.X[k], reference[k], 1e-3 * std::fabs(reference[k])) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, MarqNonlinear,
                         ::testing::Values(MethodCase{"ForwardDifferences", 1, 1},
                                           MethodCase{"CentralDifferences", 1, 2},
                                           MethodCase{"UnrefinedSteps", 2, 1},
                                           MethodCase{"CutStepsWithoutAngleTest", -1, 1}),
                         [](const ::testing::TestParamInfo<MethodCase>& info) { return std::string(info.param.name); });

TEST(MarqNonlinearMethods, MethodZeroKeepsAWorseTrialAndLambdaZero) {
    // Pure Gauss-Newton steps from far away overshoot on this problem; the
    // worse point is kept and the iteration ends there.
    const Problem problem = exponentialDecay();
    Fit fit;
    fit.load(problem, {0.0, 1.0, 10.0});
    fit.block.METHD = 0;
    fit.block.MAXIT = 6;
    fit.block.NTRACE = 1;
    Lines printed;
    fit.run(problem, printed.sink());
    ASSERT_EQ(fit.status.termination, kestro::fit::MarqTermination::Finished);

    bool sawWorse = false;
    for (long i = printed.find("OLD PHI ="); i >= 0; i = printed.find("OLD PHI =", i + 1)) {
        const std::string& rejected = printed.lines[static_cast<std::size_t>(i)];
        const std::string newPhi = rejected.substr(rejected.find("NEW PHI =") + 9);
        const long end = printed.find("END OF ITERATION", i);
        ASSERT_GE(end, 0);
        // No further trial between the worse one and the end of its iteration.
        EXPECT_EQ(printed.find(" X(*) =", i), printed.find(" X(*) =", end)) << rejected;
        const std::string& endLine = printed.lines[static_cast<std::size_t>(end)];
        EXPECT_EQ(endLine.substr(endLine.find("PHI =") + 5), newPhi);
        sawWorse = true;
    }
    EXPECT_TRUE(sawWorse) << "the start was meant to give an overshooting step";
    for (long i = printed.find("ITERATION "); i >= 0; i = printed.find("ITERATION ", i + 1)) {
        const std::string& line = printed.lines[static_cast<std::size_t>(i)];
        if (line.rfind("ITERATION", 0) != 0) continue;
        EXPECT_EQ(line.substr(line.size() - 13), "LAMBDA =  0.0") << line;
    }
}

TEST(MarqNonlinearMethods, PrintingDoesNotChangeTheFit) {
    const Problem problem = exponentialDecay();
    Fit silent;
    silent.load(problem, {0.0, 1.0, 1.0});
    silent.run(problem);
    Fit traced;
    traced.load(problem, {0.0, 1.0, 1.0});
    traced.block.NTRACE = 3;
    Lines printed;
    traced.run(problem, printed.sink());
    EXPECT_EQ(traced.parameters(), silent.parameters());
    EXPECT_EQ(traced.block.PHI, silent.block.PHI);
    EXPECT_EQ(traced.status.MQSTAT, silent.status.MQSTAT);
    // One iteration record per iteration the summary counts.
    long iterations = 0;
    for (const std::string& line : printed.lines) iterations += line.rfind("ITERATION", 0) == 0 ? 1 : 0;
    const long summary = printed.find(" ITERATIONS");
    ASSERT_GE(summary, 0);
    EXPECT_EQ(std::stol(printed.lines[static_cast<std::size_t>(summary)]), iterations);
}

TEST(MarqNonlinearMethods, NotANumberTrialIsRejectedLikeAWorseOne) {
    // The residual routine answers NaN for the first trial point; the fit must
    // step back and still reach the optimum.
    const Problem problem = exponentialDecay();
    Fit reference;
    reference.load(problem, {0.0, 1.0, 1.0});
    reference.run(problem);

    Fit fit;
    fit.load(problem, {0.0, 1.0, 1.0});
    int calls = 0;
    const auto residuals = Fit::residuals(problem);
    fit.status = kestro::fit::MARQ(
        fit.block, fit.arrays, static_cast<std::int32_t>(problem.x.size()),
        [&](kestro::fit::MARQ_BLOCK& block, std::span<double> values) {
            residuals(block, values);
            // Call 1 is the start, calls 2-4 the derivatives, call 5 the first trial.
            if (++calls == 5) values[3] = std::nan("");
        });
    ASSERT_EQ(fit.status.termination, kestro::fit::MarqTermination::Finished);
    EXPECT_GT(fit.status.MQSTAT, 0);
    EXPECT_TRUE(std::isfinite(fit.block.PHI));
    EXPECT_LE(fit.block.PHI, reference.block.PHI * (1.0 + kPhiTolerance));
}

TEST(MarqNonlinearMethods, CentralDifferencesEvaluateBothSidesThenXAgain) {
    // First iteration of a central-difference fit: start, then +DEL and -DEL
    // for each free parameter, then once more at X before any trial.
    const Problem problem = exponentialDecay();
    for (const std::int32_t KORDIF : {1, 2}) {
        Fit fit;
        fit.load(problem, {0.5, 2.0, 3.0});
        fit.block.MASK[1] = 1;
        fit.block.KORDIF = KORDIF;
        fit.block.MAXIT = 1;
        std::vector<Vector> seen;
        const auto residuals = Fit::residuals(problem);
        fit.status = kestro::fit::MARQ(fit.block, fit.arrays, static_cast<std::int32_t>(problem.x.size()),
                                                 [&](kestro::fit::MARQ_BLOCK& block, std::span<double> values) {
                                                     seen.emplace_back(block.X.begin(), block.X.begin() + 3);
                                                     residuals(block, values);
                                                 });
        const Vector x0{0.5, 2.0, 3.0};
        const double del0 = 0.5e-8, del2 = 3.0e-8;
        std::vector<Vector> expected{x0, {0.5 + del0, 2.0, 3.0}};
        if (KORDIF == 2) expected.push_back({0.5 - del0, 2.0, 3.0});
        expected.push_back({0.5, 2.0, 3.0 + del2});
        if (KORDIF == 2) {
            expected.push_back({0.5, 2.0, 3.0 - del2});
            expected.push_back(x0);
        }
        ASSERT_GT(seen.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(seen[i][k], expected[i][k]) << KORDIF << " call " << i;
        }
        EXPECT_NE(seen[expected.size()], x0) << "the next call is the first trial";
    }
}

TEST(MarqNonlinearMethods, TwoFitsInOneProcessDoNotDisturbEachOther) {
    // The residual routine of one fit runs a whole second fit on its own block
    // at every call; the outer fit must come out exactly as when run alone.
    const Problem outer = exponentialDecay();
    const Problem inner = sphericalVariogram();
    Fit alone;
    alone.load(outer, {0.0, 1.0, 1.0});
    alone.run(outer);

    Fit nestedInner(kestro::fit::kPairstatMarqCapacity);
    Fit nestedOuter;
    nestedOuter.load(outer, {0.0, 1.0, 1.0});
    const auto residuals = Fit::residuals(outer);
    Vector innerResult;
    nestedOuter.status = kestro::fit::MARQ(
        nestedOuter.block, nestedOuter.arrays, static_cast<std::int32_t>(outer.x.size()),
        [&](kestro::fit::MARQ_BLOCK& block, std::span<double> values) {
            kestro::fit::MQDFLT(nestedInner.block);
            nestedInner.block.NTRACE = -4;
            nestedInner.load(inner, {1.0, 5.0, 100.0});
            nestedInner.run(inner);
            innerResult = nestedInner.parameters();
            residuals(block, values);
        });
    EXPECT_EQ(nestedOuter.parameters(), alone.parameters());
    EXPECT_EQ(nestedOuter.block.PHI, alone.block.PHI);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(nestedOuter.block.QSAV[k], alone.block.QSAV[k]);

    Fit innerAlone(kestro::fit::kPairstatMarqCapacity);
    innerAlone.load(inner, {1.0, 5.0, 100.0});
    innerAlone.run(inner);
    EXPECT_EQ(innerResult, innerAlone.parameters());
}

}  // namespace
