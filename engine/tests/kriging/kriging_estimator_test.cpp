// The estimator at one point against values worked out independently: closed
// forms for one neighbour, symmetric layouts and a pure nugget, and a dense
// solve of the same system written in the test for general layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/kriging/block_gamma.hpp"
#include "engine/core/kriging/kriging_estimator.hpp"
#include "engine/core/settings/variogram_settings.hpp"
#include "engine/fit/variogram_parameters.hpp"
#include "engine/testing/kriging_test_support.hpp"

namespace kestro::engine {
namespace {

using testing::Gamma;
using testing::isotropicModel;
using testing::Point;
using testing::ReferenceCase;

// The data arrays the estimator reads, with every datum in the neighbour list.
struct Field {
    std::vector<float> X, Y, Z;
    // Indices into X, Y and Z. makeField fills it with 0 to n - 1, so its order is that of the
    // data.
    std::vector<std::int32_t> LIST;
    std::vector<Point> points;   // the same coordinates, for the reference
    std::vector<double> values;
};

// Builds the estimator's 32-bit arrays and the reference's 64-bit ones from the same input. The
// two vectors must have the same length, since values is indexed by the position in points.
Field makeField(const std::vector<Point>& points, const std::vector<double>& values) {
    Field field;
    for (std::size_t i = 0; i < points.size(); ++i) {
        field.X.push_back(static_cast<float>(points[i].x));
        field.Y.push_back(static_cast<float>(points[i].y));
        field.Z.push_back(static_cast<float>(values[i]));
        field.LIST.push_back(static_cast<std::int32_t>(i));
        // The reference coordinates are read back from the rounded floats. A coordinate such as
        // 0.11 has no exact 32-bit form, and the reference would otherwise solve a slightly
        // different system from the estimator.
        field.points.push_back({field.X.back(), field.Y.back()});
        field.values.push_back(field.Z.back());
    }
    return field;
}

std::int32_t count(const Field& field) { return static_cast<std::int32_t>(field.LIST.size()); }

// BVAR and NEST are taken by value here, whereas krigePoint updates the variables it is given. A
// refinement of the block is therefore lost when this helper returns, and tests that look at the
// refined values call krigePoint directly.
KrigeResult krige(KrigingEstimator& estimator, const Field& field, Point target,
                  const KrigingOptions& options, bool changed = true, float BVAR = 0,
                  std::int32_t NEST = 4) {
    return estimator.krigePoint(field.X, field.Y, field.Z, static_cast<float>(target.x),
                                static_cast<float>(target.y), changed, count(field), field.LIST,
                                options, BVAR, NEST);
}

// Sums the weights left by the latest krigePoint call, so it has to be called before the estimator
// moves on to another point.
double weightSum(const KrigingEstimator& estimator) {
    const auto w = estimator.weights();
    return std::accumulate(w.begin(), w.end(), 0.0);
}

// An irregular neighbourhood used by several tests.
const std::vector<Point> kScattered{{0, 0}, {3, 0.5}, {1, 2.5}, {4, 4}, {-1, 3}, {2.5, -2}, {5, 1}};
// Runs parallel to kScattered, one value per point; a point added there needs a value here.
const std::vector<double> kScatteredValues{1.0, 2.5, -0.5, 3.0, 0.7, 1.9, -1.2};

// Worked through for h = 3: gamma = 0.5 + 2 (0.45 - 0.0135) = 1.373, so ordinary kriging without
// error gives V = 2.746. Simple kriging has C = 2.5 - 1.373 = 1.127, w = 1.127 / 2.5 = 0.4508, an
// estimate of 1.803 and V = 2.5 - 1.127 * 0.4508 = 1.992.
TEST(KrigePoint, OneNeighbourClosedForms) {
    // Ordinary: weight 1, V = 2 gamma(h) + |SIGSQR|. Simple: w = C/(C(0) + s),
    // V = C(0) - C w, with C = C(0) - gamma(h).
    struct Case {
        bool ordinary;
        float SIGSQR;
        double h;
    };
    const auto settings = isotropicModel(fit::kSpherical, 0.5f, 2.0f, 10.0f);
    const Gamma gamma = testing::sphericalGamma(0.5, 2.0, 10.0);
    const double sill = 2.5;
    // The distance 12 lies beyond the range of 10, where gamma is the sill: V = 2 * 2.5 + 0.4 =
    // 5.4. The error 0.4 appears with both signs because its magnitude alone enters the result.
    for (const Case c : {Case{true, 0, 3}, Case{true, -0.4f, 3}, Case{true, 0.4f, 12},
                         Case{false, 0, 3}, Case{false, -0.4f, 6}}) {
        SCOPED_TRACE(::testing::Message() << c.ordinary << " " << c.SIGSQR << " " << c.h);
        KrigingEstimator estimator(10, settings);
        const Field field = makeField({{1, 2}}, {4.0});
        KrigingOptions options;
        options.ordinary = c.ordinary;
        options.SIGSQR = c.SIGSQR;
        const double s = std::abs(c.SIGSQR);
        // The direction (0.6, 0.8) has length 1, so the target lies at distance h from the datum
        // at (1, 2).
        const KrigeResult result = krige(estimator, field, {1 + c.h * 0.6, 2 + c.h * 0.8}, options);
        ASSERT_EQ(result.INFO, 0);
        if (c.ordinary) {
            EXPECT_NEAR(estimator.weights()[0], 1.0, 1E-12);
            EXPECT_FLOAT_EQ(result.ZEST, 4.0f);
            EXPECT_NEAR(result.SE * result.SE, 2 * gamma(c.h) + s, 1E-5);
        } else {
            const double covariance = sill - gamma(c.h);
            const double w = covariance / (sill + s);
            EXPECT_NEAR(estimator.weights()[0], w, 1E-6);
            EXPECT_NEAR(result.ZEST, w * 4.0, 1E-5);
            EXPECT_NEAR(result.SE * result.SE, sill - covariance * w, 1E-5);
        }
    }
}

// By symmetry the data share the weight equally, so the estimate is the plain mean. The square's
// values are 1, 3, 5 and 7 with mean 4, the triangle's 1, 3 and 5 with mean 3.
TEST(KrigePoint, SymmetricLayoutsGiveEqualWeights) {
    const auto settings = isotropicModel(fit::kExponential, 0.2f, 1.0f, 2.0f);
    struct Case {
        std::string name;
        std::vector<Point> points;
        Point target;
        bool punctual;
    };
    const double r = 1.5;
    const double pi = std::acos(-1.0);
    std::vector<Point> triangle;
    // Three points on a circle of radius 1.5 about (5, 5), at 0, 120 and 240 degrees.
    for (int k = 0; k < 3; ++k)
        triangle.push_back({5 + r * std::cos(2 * pi * k / 3), 5 + r * std::sin(2 * pi * k / 3)});
    const std::vector<Case> cases{
        {"SquareCentre", {{4, 4}, {6, 4}, {4, 6}, {6, 6}}, {5, 5}, true},
        {"SquareBlock", {{4, 4}, {6, 4}, {4, 6}, {6, 6}}, {5, 5}, false},
        {"Triangle", triangle, {5, 5}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> values;
        for (std::size_t i = 0; i < c.points.size(); ++i) values.push_back(1.0 + 2.0 * i);
        const Field field = makeField(c.points, values);
        KrigingEstimator estimator(10, settings);
        KrigingOptions options;
        options.punctual = c.punctual;
        options.XSIDE = options.YSIDE = 1.0f;
        // The BVAR of 0.5 is an arbitrary within-block value. It enters the variance, which is not
        // checked here, and leaves the weights and the estimate alone.
        const KrigeResult result = krige(estimator, field, c.target, options, true, 0.5f);
        ASSERT_EQ(result.INFO, 0);
        const double equal = 1.0 / static_cast<double>(c.points.size());
        for (double w : estimator.weights()) EXPECT_NEAR(w, equal, 1E-6);
        const double mean = std::accumulate(values.begin(), values.end(), 0.0) * equal;
        EXPECT_NEAR(result.ZEST, mean, 1E-5);
    }
}

// A kriging mode and a model, with the model's reference variogram.
struct ModelCase {
    std::string name;
    bool ordinary, punctual;
    float SIGSQR;
    std::int32_t MODTYP;
    float CO, C1, A1;
    // Has to describe the same variogram as MODTYP, CO, C1 and A1 above. The estimator uses those
    // and the reference uses this, so a mismatch shows up as a failing comparison.
    Gamma gamma;
};

// Each case sets up the same problem twice, once as estimator options and once as a ReferenceCase,
// and compares weights, estimate and variance at three targets. The cases cover ordinary and
// simple, punctual and block kriging, with and without measurement error.
TEST(KrigePoint, GeneralLayoutsMatchADenseSolve) {
    const std::vector<ModelCase> cases{
        {"OrdinaryPunctual", true, true, 0, fit::kSpherical, 0.3f, 1.5f, 6, testing::sphericalGamma(0.3, 1.5, 6)},
        {"OrdinaryPunctualError", true, true, -0.25f, fit::kExponential, 0.1f, 2.0f, 3, testing::exponentialGamma(0.1, 2.0, 3)},
        {"OrdinaryBlock", true, false, 0, fit::kSpherical, 0.3f, 1.5f, 6, testing::sphericalGamma(0.3, 1.5, 6)},
        {"SimplePunctual", false, true, -0.1f, fit::kExponential, 0.2f, 1.0f, 2, testing::exponentialGamma(0.2, 1.0, 2)},
        {"SimpleBlock", false, false, 0, fit::kGaussian, 0.4f, 1.0f, 3, testing::gaussianGamma(0.4, 1.0, 3)},
    };
    const float xSide = 1.5f, ySide = 1.0f;
    const std::int32_t nest = 4;
    // In the simple cases the data count as deviations from the mean, so the 5 is added to the
    // weighted sum on both sides.
    const double mean = 5.0;
    for (const ModelCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Field field = makeField(kScattered, kScatteredValues);
        KrigingEstimator estimator(10, isotropicModel(c.MODTYP, c.CO, c.C1, c.A1));
        KrigingOptions options;
        options.ordinary = c.ordinary;
        options.punctual = c.punctual;
        options.SIGSQR = c.SIGSQR;
        options.XSIDE = xSide;
        options.YSIDE = ySide;
        options.MEAN = static_cast<float>(mean);

        ReferenceCase reference{c.gamma, static_cast<double>(c.CO) + c.C1, c.ordinary, c.punctual,
                                xSide, ySide, nest, std::abs(c.SIGSQR), mean};
        // For a block the within-block mean has to use the same sides and NEST as the reference,
        // otherwise the two variances would differ by the difference of the means. A point has no
        // such term.
        const float BVAR = c.punctual ? 0.0f
                                      : static_cast<float>(testing::blockBlockMean(c.gamma, xSide, ySide, nest));
        // One target lies among the data, one near their edge, and (6, 5) beyond the largest x of
        // 5, so extrapolation is covered too.
        for (const Point target : {Point{2.3, 1.7}, Point{-0.5, -0.5}, Point{6, 5}}) {
            const auto expected = testing::referenceKriging(reference, field.points, field.values, target);
            // A negative variance would make the estimator refine the block or return 0, and its
            // SE could no longer be compared with the reference.
            ASSERT_GT(expected.variance, 0.0);
            const KrigeResult result = krige(estimator, field, target, options, true, BVAR, nest);
            ASSERT_EQ(result.INFO, 0);
            for (std::size_t i = 0; i < expected.weights.size(); ++i)
                EXPECT_NEAR(estimator.weights()[i], expected.weights[i], 2E-6) << i;
            // The sum of 1 is the constraint of ordinary kriging; the weights of simple kriging
            // need not meet it.
            if (c.ordinary) {
                EXPECT_NEAR(weightSum(estimator), 1.0, 1E-9);
            }
            EXPECT_NEAR(result.ZEST, expected.estimate, 1E-5 * (1 + std::abs(expected.estimate)));
            // The variance is compared instead of SE, with a tolerance that is absolute for small
            // values and relative for large ones.
            EXPECT_NEAR(result.SE * result.SE, expected.variance, 1E-5 * (1 + expected.variance));
        }
    }
}

TEST(KrigePoint, ExactAtADatumWithoutNuggetAndSmoothedWithOne) {
    const Field field = makeField(kScattered, kScatteredValues);
    KrigingOptions options;
    {
        KrigingEstimator estimator(10, isotropicModel(fit::kSpherical, 0.0f, 2.0f, 8.0f));
        // The target is the datum at (4, 4). Without a nugget the right-hand side equals that
        // datum's own column of the matrix, so the solution is weight 1 there and 0 elsewhere.
        const KrigeResult result = krige(estimator, field, kScattered[3], options);
        ASSERT_EQ(result.INFO, 0);
        EXPECT_NEAR(estimator.weights()[3], 1.0, 1E-6);
        EXPECT_NEAR(result.ZEST, kScatteredValues[3], 1E-5);
        // SE is the root of a variance that is 0 but for rounding, so this bound allows a rounding
        // error of up to 1E-6 in the variance.
        EXPECT_LT(result.SE, 1E-3f);
    }
    // A small step off the datum: without a nugget its weight stays near 1;
    // with a nugget the other data share the weight.
    const Point nearby{kScattered[3].x + 1E-3, kScattered[3].y};
    KrigingEstimator smooth(10, isotropicModel(fit::kSpherical, 0.0f, 2.0f, 8.0f));
    ASSERT_EQ(krige(smooth, field, nearby, options).INFO, 0);
    // At 0.001 from the datum gamma is about 2 * 1.5 * 0.001 / 8 = 0.0004, tiny beside the sill of
    // 2.
    EXPECT_GT(smooth.weights()[3], 0.99);
    // The sill is 2 as before, but half of it is nugget, so gamma jumps to about 1 as soon as the
    // target leaves the datum.
    KrigingEstimator nugget(10, isotropicModel(fit::kSpherical, 1.0f, 1.0f, 8.0f));
    const KrigeResult result = krige(nugget, field, nearby, options);
    ASSERT_EQ(result.INFO, 0);
    EXPECT_LT(nugget.weights()[3], 0.9);
    EXPECT_GT(result.SE * result.SE, 1.0f);  // at least the nugget
}

// With n = 7 the variance is 1.5 + 1.5 / 7 = 1.714 without measurement error and 1.5 + 2 / 7 =
// 1.786 with an error of 0.5. The estimate is the mean 7.4 / 7 = 1.057 both times.
TEST(KrigePoint, PureNuggetAveragesTheData) {
    // Every pair carries C0: equal weights 1/n, mu = (C0 + s)/n, V = C0 + (C0 + s)/n.
    const float C0 = 1.5f;
    const Field field = makeField(kScattered, kScatteredValues);
    const double n = static_cast<double>(kScattered.size());
    const double mean = std::accumulate(kScatteredValues.begin(), kScatteredValues.end(), 0.0) / n;
    for (const float SIGSQR : {0.0f, -0.5f}) {
        KrigingEstimator estimator(10, isotropicModel(fit::kSpherical, C0, 0.0f, 5.0f));
        KrigingOptions options;
        options.SIGSQR = SIGSQR;
        // The target (2, 1) must not be one of the data: at a datum gamma would be 0 instead of C0
        // and the weights would no longer be equal.
        const KrigeResult result = krige(estimator, field, {2, 1}, options);
        ASSERT_EQ(result.INFO, 0);
        for (double w : estimator.weights()) EXPECT_NEAR(w, 1.0 / n, 1E-9);
        EXPECT_NEAR(result.ZEST, mean, 1E-6);
        EXPECT_NEAR(result.SE * result.SE, C0 + (C0 + std::abs(SIGSQR)) / n, 1E-5);
    }
}

// Four data close around the block centre: the coarse block variance comes out
// negative, the finer one does not.
TEST(KrigePoint, NegativeBlockVarianceRefinesTheBlock) {
    const float far = 1000.0f;  // linear variogram of slope 1 over the whole block
    const auto settings = isotropicModel(fit::kLinearWithSill, 0.0f, far, far);
    const Gamma gamma = testing::linearGamma(0.0, 1.0);
    // The data lie 0.22 apart, closer together than the 0.5 between the four points of the coarse
    // block.
    const double d = 0.11;
    const Field field = makeField({{d, d}, {-d, d}, {d, -d}, {-d, -d}}, {1, 2, 3, 4});
    KrigingOptions options;
    options.punctual = false;
    options.XSIDE = options.YSIDE = 1.0f;

    ReferenceCase coarse{gamma, 0, true, false, 1, 1, 2, 0, 0};
    // With NEST 2 the mean is (0.5 + 0.5 + 0.7071) / 3 = 0.569, above the true mean distance of
    // 0.521 in a unit square. That excess is what pushes the variance below 0.
    const double bvar2 = testing::blockBlockMean(gamma, 1, 1, 2);
    // Adding the block term back leaves the weighted sum plus the multiplier, about 0.552 here.
    // The variance for another NEST follows by subtracting that NEST's own mean, as long as the
    // right-hand side stays the same.
    const double product = testing::referenceKriging(coarse, field.points, field.values, {0, 0}).variance + bvar2;
    const double bvar6 = testing::blockBlockMean(gamma, 1, 1, 6);
    // The two assertions make sure that the layout really triggers the case: about 0.552 - 0.569 =
    // -0.017 at NEST 2, and a positive value at NEST 6.
    ASSERT_LT(product - bvar2, 0.0);
    ASSERT_GT(product - bvar6, 0.0);

    KrigingEstimator estimator(10, settings);
    // BVAR and NEST are passed as variables because the estimator writes the refined values back
    // into them.
    float BVAR = static_cast<float>(bvar2);
    std::int32_t NEST = 2;
    KrigeResult result = estimator.krigePoint(field.X, field.Y, field.Z, 0, 0, true, 4, field.LIST,
                                              options, BVAR, NEST);
    ASSERT_EQ(result.INFO, 0);
    EXPECT_EQ(NEST, 6);
    EXPECT_NEAR(BVAR, bvar6, 1E-5);
    // The right-hand side of this point stays the coarse one.
    EXPECT_NEAR(result.SE * result.SE, product - bvar6, 1E-5);

    // The finer block stays for the next point.
    result = estimator.krigePoint(field.X, field.Y, field.Z, 0, 0, false, 4, field.LIST, options,
                                  BVAR, NEST);
    ASSERT_EQ(result.INFO, 0);
    EXPECT_EQ(NEST, 6);
}

TEST(KrigePoint, BlockRefinementStopsAtTwenty) {
    // A within-block value above the data's average makes V negative whatever
    // NEST is; the discretisation grows to 20 and no further.
    const float far = 1000.0f;
    const auto settings = isotropicModel(fit::kLinearWithSill, 0.0f, far, far);
    const Gamma gamma = testing::linearGamma(0.0, 1.0);
    const Field field = makeField({{0.25, 0.25}, {-0.25, 0.25}, {0.25, -0.25}, {-0.25, -0.25}}, {1, 2, 3, 4});
    KrigingOptions options;
    options.punctual = false;
    options.XSIDE = options.YSIDE = 1.0f;
    // The reference uses NEST 18, the value on entry, because the right-hand side is built before
    // the refinement starts.
    const ReferenceCase at18{gamma, 0, true, false, 1, 1, 18, 0, 0};
    const double bvar18 = testing::blockBlockMean(gamma, 1, 1, 18);
    const double product = testing::referenceKriging(at18, field.points, field.values, {0, 0}).variance + bvar18;
    const double bvar20 = testing::blockBlockMean(gamma, 1, 1, 20);
    ASSERT_GT(product - bvar20, 0.0);

    // No two points of a unit block are more than 1.42 apart, so with a slope of 1 a within-block
    // mean of 10 cannot occur and V is sure to be negative.
    const float tooLarge = 10.0f;
    KrigingEstimator estimator(10, settings);
    float BVAR = tooLarge;
    std::int32_t NEST = 18;
    KrigeResult result = estimator.krigePoint(field.X, field.Y, field.Z, 0, 0, true, 4, field.LIST,
                                              options, BVAR, NEST);
    ASSERT_EQ(result.INFO, 0);
    // The step from 18 to 20 also recomputes BVAR, which replaces the impossible 10 by the true
    // mean and makes the variance positive again.
    EXPECT_EQ(NEST, 20);
    // 160 000 terms summed in 32-bit arithmetic carry about 1E-4 of rounding.
    EXPECT_NEAR(BVAR, bvar20, 2E-4 * bvar20);
    EXPECT_NEAR(result.SE * result.SE, product - bvar20, 2E-4 * bvar20);

    // The second call starts with NEST already at 20. No finer block is left to try, so BVAR is
    // not recomputed and the negative variance ends as an SE of 0.
    BVAR = tooLarge;
    result = estimator.krigePoint(field.X, field.Y, field.Z, 0, 0, false, 4, field.LIST, options,
                                  BVAR, NEST);
    ASSERT_EQ(result.INFO, 0);
    EXPECT_EQ(NEST, 20);
    EXPECT_EQ(BVAR, tooLarge);
    EXPECT_EQ(result.SE, 0.0f);
}

TEST(KrigePoint, SimpleKrigingFarFromTheDataGivesTheMeanAndTheSill) {
    const auto settings = isotropicModel(fit::kSpherical, 0.5f, 2.0f, 10.0f);
    const Field field = makeField(kScattered, kScatteredValues);  // centred values
    KrigingOptions options;
    options.ordinary = false;
    options.MEAN = 7.0f;
    KrigingEstimator estimator(10, settings);
    // At (1000, 1000) every datum is far beyond the range of 10, so all covariances and all
    // weights are 0. What remains is MEAN as the estimate and the sill 0.5 + 2.0 = 2.5 as the
    // variance.
    KrigeResult result = krige(estimator, field, {1000, 1000}, options);
    ASSERT_EQ(result.INFO, 0);
    EXPECT_EQ(result.ZEST, 7.0f);
    EXPECT_NEAR(result.SE, std::sqrt(2.5), 1E-6);

    // A block: its own average covariance, C(0) - BVAR.
    options.punctual = false;
    options.XSIDE = 2.0f;
    options.YSIDE = 3.0f;
    const float BVAR = static_cast<float>(
        testing::blockBlockMean(testing::sphericalGamma(0.5, 2.0, 10.0), 2, 3, 4));
    // Changed can be false although the target turned from a point into a block: the matrix
    // depends on the data and the model, and only the right-hand side and the block term differ.
    result = krige(estimator, field, {1000, 1000}, options, false, BVAR, 4);
    ASSERT_EQ(result.INFO, 0);
    EXPECT_EQ(result.ZEST, 7.0f);
    EXPECT_NEAR(result.SE * result.SE, 2.5 - BVAR, 1E-6);
}

TEST(KrigePoint, ConstantFieldWithoutNegativeWeightsStaysConstant) {
    // Data screening each other under a smooth variogram get negative weights.
    const std::vector<Point> screened{{0.5, 0}, {1.0, 0}, {1.5, 0}, {0, 0.6}, {0, 1.2}, {-0.7, -0.1}, {-1.4, -0.3}};
    const Field field = makeField(screened, std::vector<double>(screened.size(), 10.0));
    const auto settings = isotropicModel(fit::kGaussian, 0.0f, 1.0f, 1.0f);
    for (const float SIGSQR : {0.0f, -0.05f}) {
        SCOPED_TRACE(SIGSQR);
        KrigingEstimator estimator(10, settings);
        KrigingOptions options;
        options.SIGSQR = SIGSQR;
        KrigeResult result = krige(estimator, field, {0, 0}, options);
        ASSERT_EQ(result.INFO, 0);
        const auto weights = estimator.weights();
        // At least two negative weights are needed, because the correction leaves a solution with
        // a single negative weight as it is. Without this check the test could pass with nothing
        // corrected.
        ASSERT_GE(std::count_if(weights.begin(), weights.end(), [](double w) { return w < 0; }), 2);

        options.convex = true;
        // Reuses the inverse of the first call, so the two results differ by the correction of the
        // weights alone.
        result = krige(estimator, field, {0, 0}, options, false);
        ASSERT_EQ(result.INFO, 0);
        // In a constant field any weights that sum to 1 give back the constant, so a wrong
        // rescaling after the correction would show here.
        EXPECT_NEAR(result.ZEST, 10.0f, 1E-5);
        for (double w : estimator.weights()) EXPECT_GE(w, 0.0);
        EXPECT_NEAR(weightSum(estimator), 1.0, 1E-12);
        EXPECT_TRUE(std::isfinite(result.SE));
    }
}

TEST(KrigePoint, LognormalBackTransform) {
    const auto settings = isotropicModel(fit::kSpherical, 0.0f, 0.5f, 10.0f);
    const Gamma gamma = testing::sphericalGamma(0.0, 0.5, 10.0);
    const Field field = makeField({{0, 0}}, {1.2});
    KrigingOptions options;
    options.lognormal = true;
    for (const double h : {0.0, 3.0}) {
        KrigingEstimator estimator(10, settings);
        const KrigeResult result = krige(estimator, field, {h, 0}, options);
        ASSERT_EQ(result.INFO, 0);
        const double V = 2 * gamma(h);
        const double estimate = std::exp(1.2 + V / 2);
        EXPECT_NEAR(result.ZEST, estimate, 1E-5 * estimate) << h;
        EXPECT_NEAR(result.SE, std::sqrt(estimate * estimate * (std::exp(V) - 1)), 1E-5) << h;
        // On the datum V is 0, so the correction term vanishes and the results must equal exp(Z)
        // and 0 exactly, without a tolerance.
        if (h == 0.0) {
            EXPECT_EQ(result.ZEST, std::exp(1.2f));
            EXPECT_EQ(result.SE, 0.0f);
        }
    }
}

TEST(KrigePoint, UnchangedNeighbourhoodReusesTheInverse) {
    const Gamma gamma = testing::exponentialGamma(0.1, 2.0, 3.0);
    KrigingEstimator estimator(10, isotropicModel(fit::kExponential, 0.1f, 2.0f, 3.0f));
    Field field = makeField(kScattered, kScatteredValues);
    const ReferenceCase reference{gamma, 0, true, true, 0, 0, 0, 0, 0};
    KrigingOptions options;

    ASSERT_EQ(krige(estimator, field, {1, 1}, options, true).INFO, 0);
    // The counter tells a reused inverse from a new one, which the results alone could not do
    // while the data stay the same.
    EXPECT_EQ(estimator.factorisations(), 1);
    const Point second{2.5, 2.0};
    // The target moves but the neighbours do not. Only the right-hand side is new, so the old
    // inverse still gives the full solution.
    const KrigeResult result = krige(estimator, field, second, options, false);
    ASSERT_EQ(result.INFO, 0);
    EXPECT_EQ(estimator.factorisations(), 1);
    const auto expected = testing::referenceKriging(reference, field.points, field.values, second);
    EXPECT_NEAR(result.ZEST, expected.estimate, 1E-5);
    EXPECT_NEAR(result.SE * result.SE, expected.variance, 1E-5);

    // Moving a datum without saying so keeps the old matrix: its weights are
    // not those of the moved layout.
    field.X[0] += 1.0f;
    // The reference copy is moved along, so moved describes the new layout while the estimator
    // still holds the matrix of the old one.
    field.points[0].x += 1.0;
    ASSERT_EQ(krige(estimator, field, second, options, false).INFO, 0);
    EXPECT_EQ(estimator.factorisations(), 1);
    const auto moved = testing::referenceKriging(reference, field.points, field.values, second);
    // The margin of 1E-3 is far above the 2E-6 allowed for correct weights, so rounding cannot be
    // mistaken for a stale matrix.
    EXPECT_GT(std::abs(estimator.weights()[0] - moved.weights[0]), 1E-3);

    ASSERT_EQ(krige(estimator, field, second, options, true).INFO, 0);
    EXPECT_EQ(estimator.factorisations(), 2);
    EXPECT_NEAR(estimator.weights()[0], moved.weights[0], 2E-6);

    // A different neighbour count can never reuse the inverse.
    std::int32_t NEST = 4;
    float BVAR = 0;
    // Changed is false here, but NUM is 5 after 7 neighbours, and the estimator must build the
    // system again. LIST may hold more entries than NUM; the first 5 are used.
    ASSERT_EQ(estimator.krigePoint(field.X, field.Y, field.Z, 1, 1, false, 5, field.LIST, options, BVAR, NEST).INFO, 0);
    EXPECT_EQ(estimator.factorisations(), 3);
}

// Two data at (1, 1) without nugget or measurement error give two equal rows, in the variogram
// matrix as well as in the covariance matrix, so no inverse exists.
TEST(KrigePoint, CoincidentDataWithoutNuggetAreSingular) {
    for (const bool ordinary : {true, false}) {
        SCOPED_TRACE(ordinary);
        KrigingEstimator estimator(10, isotropicModel(fit::kSpherical, 0.0f, 1.0f, 5.0f));
        Field field = makeField({{1, 1}, {1, 1}, {3, 2}}, {1, 2, 3});
        KrigingOptions options;
        options.ordinary = ordinary;
        float BVAR = 0;
        std::int32_t NEST = 4;
        const std::vector<std::int32_t> coincident{0, 1};
        // Has the same length as coincident, so the neighbour count cannot be what forces the
        // rebuild further down.
        const std::vector<std::int32_t> distinct{0, 2};
        ASSERT_EQ(estimator.krigePoint(field.X, field.Y, field.Z, 2, 2, true, 2, distinct,
                                       options, BVAR, NEST).INFO, 0);
        KrigeResult result = estimator.krigePoint(field.X, field.Y, field.Z, 2, 2, true, 2,
                                                  coincident, options, BVAR, NEST);
        EXPECT_NE(result.INFO, 0);
        // The failed attempt counts as a factorisation too: one for the distinct data and one for
        // the coincident ones.
        EXPECT_EQ(estimator.factorisations(), 2);

        // The failed inverse is not reused, even when told nothing changed.
        result = estimator.krigePoint(field.X, field.Y, field.Z, 2, 2, false, 2, distinct,
                                      options, BVAR, NEST);
        ASSERT_EQ(result.INFO, 0);
        // The third factorisation happens with changed false and an equal count. The estimator
        // therefore has to remember that the last attempt left no usable inverse.
        EXPECT_EQ(estimator.factorisations(), 3);
        const ReferenceCase reference{testing::sphericalGamma(0, 1, 5), 1.0, ordinary, true, 0, 0, 0, 0, 0};
        // LIST {0, 2} selects the data at (1, 1) and (3, 2) with values 1 and 3, so the reference
        // is given just these two.
        const auto expected = testing::referenceKriging(reference, {{1, 1}, {3, 2}}, {1, 3}, {2, 2});
        EXPECT_NEAR(result.ZEST, expected.estimate, 1E-5);
    }
}

// The 1-norm condition of the system with its variogram (or covariance)
// block divided by its largest value, worked out densely.
double referenceCondition(const ReferenceCase& c, const std::vector<Point>& data) {
    std::vector<std::vector<double>> M = testing::referenceMatrix(c, data);
    // In ordinary kriging the matrix has a further row and column for the sum of the weights;
    // these start at index block.
    const std::size_t block = data.size();
    double largest = 0;
    for (std::size_t i = 0; i < block; ++i)
        for (std::size_t k = 0; k < block; ++k) largest = std::max(largest, std::abs(M[i][k]));
    for (std::size_t i = 0; i < M.size(); ++i)
        for (std::size_t k = 0; k < M.size(); ++k) {
            // Dividing the data equations by the largest value and measuring the multiplier in
            // units of it turns block entries into M / largest, leaves the border of ones alone
            // and multiplies the corner by largest. The scaled system thus has the same weights as
            // the original.
            if (i < block && k < block) M[i][k] /= largest;
            if (i >= block && k >= block) M[i][k] *= largest;
        }
    // The condition number is the norm of the matrix times the norm of its inverse, both as the
    // largest column sum of magnitudes.
    return testing::denseOneNorm(M) * testing::denseOneNorm(testing::denseInverse(M));
}

// The condition the estimator judges a system by does not depend on the
// variogram's units (a sill of 1E5 beside the border of ones is no worse
// than a sill of 1) and block kriging solves the punctual system.
TEST(KrigePoint, ConditionIsThatOfTheSystemScaledByItsLargestVariogramValue) {
    const std::vector<ModelCase> cases{
        {"OrdinarySpherical", true, true, 0, fit::kSpherical, 0.1f, 1, 5, testing::sphericalGamma(0.1, 1, 5)},
        {"OrdinarySill1e5", true, true, 0, fit::kSpherical, 1e4f, 1e5f, 5, testing::sphericalGamma(1e4, 1e5, 5)},
        {"OrdinaryBlock", true, false, 0, fit::kSpherical, 0.1f, 1, 5, testing::sphericalGamma(0.1, 1, 5)},
        {"OrdinaryMeasurementError", true, true, -0.2f, fit::kExponential, 0, 1, 2, testing::exponentialGamma(0, 1, 2)},
        {"SimpleGaussian", false, true, 0, fit::kGaussian, 0.05f, 1, 3, testing::gaussianGamma(0.05, 1, 3)},
        {"SimpleSill1e5Block", false, false, 0, fit::kGaussian, 5e3f, 1e5f, 3, testing::gaussianGamma(5e3, 1e5, 3)},
    };
    const Field field = makeField(kScattered, kScatteredValues);
    // Filled in the order of cases. The comparisons after the loop use the positions 0, 1, 2 and
    // 5, so a reordered or inserted case has to be followed there.
    std::vector<double> conditions;
    for (const ModelCase& c : cases) {
        SCOPED_TRACE(c.name);
        KrigingEstimator estimator(10, isotropicModel(c.MODTYP, c.CO, c.C1, c.A1));
        KrigingOptions options;
        options.ordinary = c.ordinary;
        options.punctual = c.punctual;
        options.SIGSQR = c.SIGSQR;
        options.XSIDE = options.YSIDE = 1;
        ASSERT_EQ(krige(estimator, field, {2, 1}, options).INFO, 0);
        // The reference is punctual for the block cases too, since a block changes the right-hand
        // side and the variance but not the matrix.
        const ReferenceCase reference{c.gamma, static_cast<double>(c.CO) + c.C1, c.ordinary, true,
                                      0, 0, 0, std::abs(c.SIGSQR), 0};
        const double expected = referenceCondition(reference, field.points);
        // The engine's variogram values are 32-bit reals.
        EXPECT_NEAR(estimator.condition(), expected, 1E-4 * expected);
        conditions.push_back(estimator.condition());
    }
    // The second case is the first with nugget and C1 multiplied by 1E5, which the scaling has to
    // cancel.
    EXPECT_NEAR(conditions[1], conditions[0], 1E-4 * conditions[0]);  // units
    // Both matrices come from the same 32-bit values, so the tolerance can be far tighter than in
    // the comparisons with the reference.
    EXPECT_NEAR(conditions[2], conditions[0], 1E-12 * conditions[0]);  // block: the same matrix
    // The last case is the simple Gaussian one times 1E5, so its condition is compared with that
    // of a nugget of 0.05 and a sill of 1.05.
    EXPECT_NEAR(conditions[5], referenceCondition({testing::gaussianGamma(0.05, 1, 3), 1.05, false}, field.points),
                1E-4 * conditions[5]);
}

// Sixteen data 0.5 apart in a square, for systems that 32-bit variogram
// values cannot carry.
struct SmoothCase {
    std::vector<Point> grid;
    std::vector<double> values;
    double range = 0;  // of the values
};

// Builds a smooth surface with a small ripple on the 4 by 4 grid. The largest value is 1.3 at
// column 3 of row 0 and the smallest 0.85 at column 0 of row 3, so the range is 0.45.
SmoothCase smoothCase() {
    SmoothCase c;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            c.grid.push_back({0.5 * column, 0.5 * row});
            c.values.push_back(1.0 + 0.1 * column - 0.05 * row + 0.02 * ((row * column) % 3));
        }
    const auto [low, high] = std::minmax_element(c.values.begin(), c.values.end());
    c.range = *high - *low;
    return c;
}

// The results against a dense 64-bit solve of the same system: right to the
// tolerance of the values' range.
void expectWithinTolerance(const KrigeResult& result, const testing::Reference& expected, double range) {
    EXPECT_NEAR(result.ZEST, expected.estimate, kResultTolerance * range);
    // A dense solve can end slightly below 0 by rounding. It is cut at 0 before the root, which
    // would otherwise be NaN and fail the comparison.
    EXPECT_NEAR(result.SE, std::sqrt(std::max(expected.variance, 0.0)), kResultTolerance * range);
}

// A Gaussian model with a nugget of 0.00001% of the sill: the system's
// condition is beyond what its 32-bit values carry (the engine refused such
// points), so it is solved from 64-bit values, in ordinary and simple,
// punctual and block kriging, and agrees with a dense solve. Without nugget
// even 64-bit values cannot carry it: the point fails, and the next point,
// told that nothing changed, builds its system again.
TEST(KrigePoint, SystemsBeyondTheir32BitValuesAreSolvedFrom64BitValuesOrFail) {
    const SmoothCase smooth = smoothCase();
    const Field field = makeField(smooth.grid, smooth.values);
    const Point target{0.8, 0.6};
    struct Case {
        std::string name;
        bool ordinary, punctual;
    };
    for (const Case& c : std::vector<Case>{{"OrdinaryPunctual", true, true},
                                           {"OrdinaryBlock", true, false},
                                           {"SimplePunctual", false, true},
                                           {"SimpleBlock", false, false}}) {
        SCOPED_TRACE(c.name);
        KrigingOptions options;
        options.ordinary = c.ordinary;
        options.punctual = c.punctual;
        options.XSIDE = options.YSIDE = 0.2f;
        // The range of the data gives the tolerance its scale: an error counts relative to the
        // spread of the values and not to their size.
        options.valueRange = smooth.range;
        const double C0 = 1E-7;
        const ReferenceCase tiny{testing::gaussianGamma(C0, 1, 5), 1 + C0, c.ordinary, c.punctual, 0.2, 0.2, 4};
        ASSERT_GT(referenceCondition(tiny, field.points), 16777216.0);  // 2^24: 32-bit values carry no digit
        KrigingEstimator estimator(20, isotropicModel(fit::kGaussian, static_cast<float>(C0), 1.0f, 5.0f));
        // The within-block mean is computed from the estimator's own settings, so it carries the
        // same tiny nugget as the system.
        float BVAR = c.punctual ? 0.0f : blockToBlockGamma(estimator.pointGamma(), 0.2f, 0.2f, 4);
        const KrigeResult result = krige(estimator, field, target, options, true, BVAR);
        ASSERT_EQ(result.INFO, 0);
        // INFO 0 alone would not show which arithmetic was used; the flag confirms that the 64-bit
        // solve gave the result.
        EXPECT_TRUE(result.solved64);
        expectWithinTolerance(result, testing::referenceKriging(tiny, field.points, field.values, target), smooth.range);

        const ReferenceCase none{testing::gaussianGamma(0, 1, 5), 1, c.ordinary};
        // The factor 4 keeps the case well past the limit, so small differences in computing the
        // condition cannot decide whether the point fails.
        ASSERT_GT(referenceCondition(none, field.points), 4 * kLargestTrustedCondition64);
        KrigingEstimator singular(20, isotropicModel(fit::kGaussian, 0.0f, 1.0f, 5.0f));
        EXPECT_EQ(krige(singular, field, target, options).INFO, kIllConditioned);
        // Changed is false, yet both counters below reach 2: a failed system is not kept as a
        // usable one, and the second call tries 32 and then 64 bits again.
        EXPECT_EQ(krige(singular, field, target, options, false).INFO, kIllConditioned);
        EXPECT_EQ(singular.factorisations(), 2);
        EXPECT_EQ(singular.factorisations64(), 2);
    }
}

// Losses that no condition number shows. Data a tenth of a millimetre apart
// near 10^4 share their 32-bit coordinates (the 32-bit system is singular),
// and an exponential range a thousand times the data's spacing makes
// 1 - exp(-h/a) cancel in 32 bits. Both are solved from the 64-bit
// coordinates and cancellation-free values, and agree with a dense solve of
// the system the 64-bit coordinates describe; a sound system (a nugget of 1%)
// keeps its 32-bit results bit for bit.
TEST(KrigePoint, LostCoordinatesAndCancellingValuesAreSolvedFrom64BitValues) {
    struct Case {
        std::string name;
        std::vector<Point> points;  // in 64 bits
        Point target;
        fit::ModelSettings model;
        Gamma gamma;
        bool solved64;
    };
    std::vector<Point> close, spread;
    for (int k = 0; k < 5; ++k) {
        // Near 10^4 neighbouring 32-bit values are about 0.001 apart, so a shift of 0.0001 is
        // rounded away and both points of a pair get the same float. In 64 bits they stay
        // distinct.
        const double x = 10000.25 + 3.0 * k, y = 10000.5 + 2.0 * (k % 2);
        close.push_back({x, y});
        close.push_back({x + 1E-4, y});  // the same 32-bit coordinates
    }
    // Sixteen points 1 apart, with each row shifted by 0.3 so that the layout is not a plain
    // square grid.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) spread.push_back({1.0 * column + 0.3 * row, 1.0 * row});
    // For the long range, neighbours 1 apart have h/a = 1/3000 = 0.00033. A 32-bit exp(-h/a) just
    // below 1 is resolved to about 6E-8, so the difference 1 - exp(-h/a) keeps no more than three
    // or four digits.
    const std::vector<Case> cases{
        {"CoincidentIn32Bits", close, {10006.1, 10001.3}, {fit::kExponential, 0, 1, 20, 0, 0, 0},
         testing::exponentialGamma(0, 1, 20), true},
        {"LongExponentialRange", spread, {1.4, 1.7}, {fit::kExponential, 0, 1, 3000, 0, 0, 0},
         testing::exponentialGamma(0, 1, 3000), true},
        {"SoundNugget", spread, {1.4, 1.7}, {fit::kExponential, 0.01f, 1, 3, 0, 0, 0},
         testing::exponentialGamma(0.01, 1, 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> values, X64, Y64;
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            values.push_back(1.0 + 0.5 * std::sin(0.7 * static_cast<double>(i)));
            X64.push_back(c.points[i].x);
            Y64.push_back(c.points[i].y);
        }
        const Field field = makeField(c.points, values);
        // Carries the unrounded coordinates of the data, in the order of field.X and field.Y, and
        // those of the target. It is passed by address and must stay alive during the call.
        const FullCoordinates full{X64, Y64, c.target.x, c.target.y};
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        KrigingOptions options;
        options.valueRange = *high - *low;
        float BVAR = 0;
        std::int32_t NEST = 4;
        KrigingEstimator estimator(20, withModel(PointGammaSettings{}, c.model));
        const KrigeResult result =
            estimator.krigePoint(field.X, field.Y, field.Z, static_cast<float>(c.target.x),
                                 static_cast<float>(c.target.y), true, count(field), field.LIST, options, BVAR, NEST,
                                 nullptr, &full);
        ASSERT_EQ(result.INFO, 0);
        EXPECT_EQ(result.solved64, c.solved64);
        // The sill is given as 1 even for the case with a nugget of 0.01, which does no harm
        // because ordinary kriging works from the variogram alone.
        const ReferenceCase reference{c.gamma, 1, true};
        // Uses c.points and not field.points: the latter were read back from floats, and in the
        // first case they would make the reference singular too.
        const testing::Reference expected = testing::referenceKriging(reference, c.points, values, c.target);
        expectWithinTolerance(result, expected, options.valueRange);
        // The 32-bit system alone: singular or off beyond the tolerance where
        // the check solved again, and the very same results where it did not.
        options.checkRounding = false;
        // A second estimator starts without any inverse, so nothing from the 64-bit solve can
        // reach the plain run.
        KrigingEstimator unchecked(20, withModel(PointGammaSettings{}, c.model));
        const KrigeResult plain = krige(unchecked, field, c.target, options);
        if (c.solved64) {
            const double off = std::max(std::abs(plain.ZEST - expected.estimate),
                                        std::abs(plain.SE - std::sqrt(std::max(expected.variance, 0.0))));
            // Either outcome shows that the second solve was needed: the 32-bit system fails
            // outright, or its estimate or SE misses the reference by more than the tolerance.
            EXPECT_TRUE(plain.INFO != 0 || off > kResultTolerance * options.valueRange) << off;
        } else {
            // Exact equality is intended: where the rounding check finds nothing to correct, it
            // must not change a single bit of the result.
            EXPECT_EQ(plain.ZEST, result.ZEST);
            EXPECT_EQ(plain.SE, result.SE);
        }
    }
}

// A negative kriging variance is taken as 0 and said so: here a block
// variance larger than the weighted sum, at the finest discretisation.
TEST(KrigePoint, NegativeVarianceIsTakenAsZeroAndFlagged) {
    const Field field = makeField(kScattered, kScatteredValues);
    KrigingEstimator estimator(10, isotropicModel(fit::kSpherical, 0.1f, 1.0f, 5.0f));
    KrigingOptions options;
    options.punctual = false;
    options.XSIDE = options.YSIDE = 1;
    float BVAR = 0.05f;
    // With NEST at its finest value the estimator cannot refine the block, which would replace the
    // BVAR under test by a computed one.
    std::int32_t NEST = kFinestNest;
    // Sets the captured BVAR before every call and reports the neighbourhood as changed, so the
    // two calls differ in the block variance alone.
    const auto at = [&](float blockVariance) {
        BVAR = blockVariance;
        return estimator.krigePoint(field.X, field.Y, field.Z, 2, 1, true, count(field), field.LIST, options, BVAR,
                                    NEST);
    };
    const KrigeResult sound = at(0.05f);
    ASSERT_EQ(sound.INFO, 0);
    EXPECT_GT(sound.SE, 0.0f);
    EXPECT_FALSE(sound.negativeVariance);
    const KrigeResult negative = at(100.0f);
    // A negative variance is not a failure: INFO stays 0, SE becomes 0, and the flag alone tells
    // this point from an exact one.
    ASSERT_EQ(negative.INFO, 0);
    EXPECT_EQ(negative.SE, 0.0f);
    EXPECT_TRUE(negative.negativeVariance);
}

TEST(KrigePoint, BadNeighbourhoodsFailWithoutTouchingMemory) {
    // Room for 3 neighbours but 4 data, so that asking for all of them goes beyond the estimator's
    // capacity while the indices themselves are valid.
    KrigingEstimator estimator(3, isotropicModel(fit::kSpherical, 0.0f, 1.0f, 5.0f));
    const Field field = makeField({{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {1, 2, 3, 4});
    const KrigingOptions options;
    float BVAR = 0;
    std::int32_t NEST = 4;
    struct Case {
        std::string name;
        std::int32_t NUM;
        std::vector<std::int32_t> LIST;
    };
    // NUM and LIST are separate arguments and can disagree, as in ShortList, where 3 neighbours
    // are asked of 2 entries. In PastTheData the index 4 is one beyond the last datum, 3.
    for (const Case& c : std::vector<Case>{{"None", 0, {0}},
                                           {"MoreThanMaxpts", 4, {0, 1, 2, 3}},
                                           {"ShortList", 3, {0, 1}},
                                           {"PastTheData", 2, {0, 4}},
                                           {"Negative", 2, {-1, 0}}}) {
        EXPECT_EQ(estimator.krigePoint(field.X, field.Y, field.Z, 0.5f, 0.5f, true, c.NUM, c.LIST,
                                       options, BVAR, NEST).INFO,
                  kBadNeighbourhood)
            << c.name;
    }
}

// Simple kriging needs the covariance C(0) - gamma(h), which does not exist for models that grow
// without limit. These must be refused with a code of their own.
TEST(KrigePoint, SimpleKrigingNeedsAVariogramWithASill) {
    const Field field = makeField({{0, 0}, {1, 0}}, {1, 2});
    KrigingOptions options;
    options.ordinary = false;
    for (const std::int32_t MODTYP : {4, 6, 8}) {  // directional linear, power, exponential plus linear
        PointGammaSettings settings = isotropicModel(MODTYP, 0.0f, 1.0f, 1.0f);
        settings.isotropic = false;
        // With isotropic false the directional parameters are used, and 1 for all four gives the
        // models a plain non-zero slope.
        settings.PSIN = settings.PCOS = 1.0f;
        settings.PSIN2 = settings.PCOS2 = 1.0f;
        KrigingEstimator estimator(5, settings);
        EXPECT_EQ(krige(estimator, field, {0.5, 0.5}, options).INFO, kNoSillForSimpleKriging) << MODTYP;
        // The same estimator and data then succeed with ordinary kriging, which shows that the
        // mode caused the refusal and not the settings.
        options.ordinary = true;
        EXPECT_EQ(krige(estimator, field, {0.5, 0.5}, options).INFO, 0) << MODTYP;
        // The options are shared by all passes of the loop, so simple kriging is restored for the
        // next model.
        options.ordinary = false;
    }
}

TEST(SimpleKrigingModel, RunRejectsAnisotropicModelsWithoutASill) {
    struct Case {
        std::int32_t JORDKRG, ISOMOD, MODTYP;
        bool rejected;
    };
    // Rejection takes all three together: JORDKRG 0, ISOMOD 0 and one of the models 4, 6 and 8.
    // The other cases change one or more of these and have to pass, such as model 4 with ISOMOD 1.
    for (const Case c : {Case{0, 0, 4, true}, Case{0, 0, 6, true}, Case{0, 0, 8, true},
                         Case{1, 0, 4, false}, Case{0, 0, 1, false}, Case{0, 0, 7, false},
                         Case{0, 1, 4, false}, Case{0, 1, 9, false}, Case{0, 0, 9, false}}) {
        Settings settings;
        settings.JORDKRG = c.JORDKRG;
        settings.ISOMOD = c.ISOMOD;
        settings.MODTYP = c.MODTYP;
        // An empty message means that the settings are accepted.
        EXPECT_EQ(!simpleKrigingModelMessage(settings).empty(), c.rejected)
            << c.JORDKRG << " " << c.ISOMOD << " " << c.MODTYP;
    }
}

TEST(KrigePoint, AdjustedMaxptsHoldsOneMoreThanFiveHundred) {
    // The loops could give 24 * 21 = 504 points and stop at 501. The first 23 columns are full
    // with 483 points and the last one gets 18.
    std::vector<Point> lattice;
    for (int i = 0; i < 24 && lattice.size() < 501; ++i)
        for (int j = 0; j < 21 && lattice.size() < 501; ++j) lattice.push_back({i * 1.0, j * 1.0});
    const Field field = makeField(lattice, std::vector<double>(lattice.size(), 3.0));
    KrigingEstimator estimator(501, isotropicModel(fit::kExponential, 0.2f, 1.0f, 4.0f));
    const KrigeResult result = krige(estimator, field, {10.3, 10.6}, KrigingOptions{});
    ASSERT_EQ(result.INFO, 0);
    // The field is constant at 3, so with weights that sum to 1 the estimate is 3 whatever the
    // single weights are. The tolerance leaves room for rounding over 501 terms.
    EXPECT_NEAR(result.ZEST, 3.0, 1E-4);
    EXPECT_NEAR(weightSum(estimator), 1.0, 1E-8);
}

// Records what the estimator hands over and answers with a fixed model and trend.
class RecordingHooks : public NeighbourhoodHooks {
public:
    // Stores copies of the coordinates and values, because the tests look at them after krigePoint
    // has returned.
    void plotNeighbourhood(float XP, float YP, const NeighbourhoodCopy& neighbours) override {
        ++plots;
        plotted = {XP, YP};
        plottedX.assign(neighbours.x.begin(), neighbours.x.end());
        plottedZ.assign(neighbours.z.begin(), neighbours.z.end());
    }
    // A null trend means that the estimator wants a variogram only. Otherwise the hook must fill
    // in the coefficients, their covariance and one residual per neighbour.
    LocalFit fitLocalVariogram(const NeighbourhoodCopy& neighbours, LocalTrend* trend) override {
        ++fits;
        trendAsked = trend != nullptr;
        if (trend != nullptr) {
            trend->coefficients = coefficients;
            trend->covariance = {};
            // The covariance is a square matrix stored flat, and k + k * kTrendTerms is its
            // diagonal. All other entries were set to 0 just before.
            for (std::size_t k = 0; k < kTrendTerms; ++k) trend->covariance[k + k * kTrendTerms] = covarianceDiagonal;
            // The residuals are simply z - 1 and do not belong to the coefficients. A test can
            // thus tell whether the estimator kriged the residuals or the original values.
            for (std::size_t i = 0; i < neighbours.size(); ++i) trend->residuals[i] = neighbours.z[i] - 1.0f;
        }
        // The model is returned even when succeed is false, so the estimator has to go by the
        // flag.
        return {succeed, model};
    }

    int plots = 0, fits = 0;
    bool trendAsked = false;
    bool succeed = true;
    Point plotted;
    std::vector<float> plottedX, plottedZ;
    // The tests repeat these numbers as sphericalGamma(0.1, 3.0, 8.0); the two must be changed
    // together.
    fit::ModelSettings model{fit::kSpherical, 0.1f, 3.0f, 8.0f, 0, 0, 0};
    // In the order constant, x, y, xy, x squared, y squared, as in the terms of the trend test.
    std::array<double, kTrendTerms> coefficients{0.5, 0.1, -0.2, 0.01, 0.02, -0.03};
    double covarianceDiagonal = 0.001;
};

TEST(KrigePointHooks, PlotSeesEachNewNeighbourhoodInListOrder) {
    const Field field = makeField(kScattered, kScatteredValues);
    KrigingEstimator estimator(10, isotropicModel(fit::kSpherical, 0.3f, 1.5f, 6.0f));
    RecordingHooks hooks;
    KrigingOptions options;
    options.map = true;
    // Deliberately unsorted and shorter than the data, so that a hook given all data, or the
    // neighbours in index order, would fail the comparison.
    const std::vector<std::int32_t> list{4, 0, 2};
    float BVAR = 0;
    std::int32_t NEST = 4;
    ASSERT_EQ(estimator.krigePoint(field.X, field.Y, field.Z, 1, 2, true, 3, list, options, BVAR, NEST, &hooks).INFO, 0);
    // An unchanged neighbourhood must not be plotted again, so the count stays at 1 and the
    // recorded target is still the first one, at x = 1.
    ASSERT_EQ(estimator.krigePoint(field.X, field.Y, field.Z, 1.5f, 2, false, 3, list, options, BVAR, NEST, &hooks).INFO, 0);
    EXPECT_EQ(hooks.plots, 1);
    EXPECT_EQ(hooks.fits, 0);
    EXPECT_EQ(hooks.plotted.x, 1.0);
    EXPECT_EQ(hooks.plottedX, (std::vector<float>{field.X[4], field.X[0], field.X[2]}));
    EXPECT_EQ(hooks.plottedZ, (std::vector<float>{field.Z[4], field.Z[0], field.Z[2]}));
}

TEST(KrigePointHooks, LocalFitReplacesTheModelAndTheBlockVariance) {
    const Field field = makeField(kScattered, kScatteredValues);
    // Starts with a model unlike the fitted one, so results that agree with the fitted variogram
    // cannot come from the settings given here.
    KrigingEstimator estimator(10, isotropicModel(fit::kExponential, 0.0f, 1.0f, 1.0f));
    RecordingHooks hooks;
    KrigingOptions options;
    options.local = true;
    options.punctual = false;
    options.XSIDE = options.YSIDE = 1.0f;
    const Gamma fitted = testing::sphericalGamma(0.1, 3.0, 8.0);
    // Passed in as 0, so the value checked below must have been computed from the fitted model.
    float BVAR = 0;
    std::int32_t NEST = 3;
    const KrigeResult result = estimator.krigePoint(field.X, field.Y, field.Z, 2, 1, true,
                                                    count(field), field.LIST, options, BVAR, NEST, &hooks);
    ASSERT_EQ(result.INFO, 0);
    EXPECT_EQ(hooks.fits, 1);
    EXPECT_FALSE(hooks.trendAsked);
    // The fitted model stays in the estimator's settings after the call, in place of the one it
    // was built with.
    EXPECT_EQ(estimator.pointGamma().model.C1, 3.0f);
    EXPECT_NEAR(BVAR, testing::blockBlockMean(fitted, 1, 1, 3), 1E-5);
    const ReferenceCase reference{fitted, 0, true, false, 1, 1, 3, 0, 0};
    const auto expected = testing::referenceKriging(reference, field.points, field.values, {2, 1});
    EXPECT_NEAR(result.ZEST, expected.estimate, 1E-5);
    EXPECT_NEAR(result.SE * result.SE, expected.variance, 1E-5);
}

TEST(KrigePointHooks, LocalTrendIsAddedBackWithItsVariance) {
    const Field field = makeField(kScattered, kScatteredValues);
    KrigingEstimator estimator(10, isotropicModel(fit::kExponential, 0.0f, 1.0f, 1.0f));
    RecordingHooks hooks;
    KrigingOptions options;
    options.local = true;
    options.trend = true;
    float BVAR = 0;
    std::int32_t NEST = 4;
    const Point target{2, 1};
    const KrigeResult result = estimator.krigePoint(field.X, field.Y, field.Z, 2, 1, true,
                                                    count(field), field.LIST, options, BVAR, NEST, &hooks);
    ASSERT_EQ(result.INFO, 0);
    EXPECT_TRUE(hooks.trendAsked);
    std::vector<double> residuals;
    // Repeats the hook's z - 1 on the 32-bit values, so the reference krigs exactly the residuals
    // that the estimator was given.
    for (double z : field.values) residuals.push_back(static_cast<float>(z) - 1.0f);
    const ReferenceCase reference{testing::sphericalGamma(0.1, 3.0, 8.0), 0, true, true, 0, 0, 0, 0, 0};
    const auto expected = testing::referenceKriging(reference, field.points, residuals, target);
    // At (2, 1) the terms are 1, 2, 1, 2, 4 and 1. The trend is 0.5 + 0.2 - 0.2 + 0.02 + 0.08 -
    // 0.03 = 0.57, and its variance is 0.001 times the sum of squares 27, which is 0.027.
    const double terms[kTrendTerms]{1, target.x, target.y, target.x * target.y, target.x * target.x, target.y * target.y};
    double trend = 0, trendVariance = 0;
    for (std::size_t k = 0; k < kTrendTerms; ++k) {
        trend += hooks.coefficients[k] * terms[k];
        trendVariance += hooks.covarianceDiagonal * terms[k] * terms[k];
    }
    // The trend at the target is added to the kriged residual, and its variance to the kriging
    // variance, as if the two errors were independent.
    EXPECT_NEAR(result.ZEST, expected.estimate + trend, 1E-5);
    EXPECT_NEAR(result.SE * result.SE, expected.variance + trendVariance, 1E-5);
}

TEST(KrigePointHooks, FailedOrMissingLocalFitFailsThePointAndIsRetried) {
    const Field field = makeField(kScattered, kScatteredValues);
    KrigingEstimator estimator(10, isotropicModel(fit::kExponential, 0.0f, 1.0f, 1.0f));
    RecordingHooks hooks;
    hooks.succeed = false;
    KrigingOptions options;
    options.local = true;
    float BVAR = 0;
    std::int32_t NEST = 4;
    const auto call = [&](bool changed, NeighbourhoodHooks* with) {
        return estimator.krigePoint(field.X, field.Y, field.Z, 2, 1, changed, count(field),
                                    field.LIST, options, BVAR, NEST, with);
    };
    EXPECT_EQ(call(true, &hooks).INFO, kLocalVariogramFailed);
    hooks.succeed = true;
    // Changed is false, but the failed fit must be repeated. Going on without it would krige with
    // the exponential model the estimator was built with.
    EXPECT_EQ(call(false, &hooks).INFO, 0);
    EXPECT_EQ(hooks.fits, 2);
    // Without hooks there is nothing to fit the variogram, and the point fails with the same code
    // as a fit that did not succeed.
    EXPECT_EQ(call(true, nullptr).INFO, kLocalVariogramFailed);
}

}  // namespace
}  // namespace kestro::engine
