// The nine models against their closed forms, the range floor, the order of
// the double spherical model's tests, and codes outside 1-9.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "frontend/workbench/numerics/fit_texts.hpp"
#include "frontend/workbench/numerics/vario_model.hpp"

namespace {

using namespace kestro::workbench;

double sph(double x) {
    return 1.5 * x - 0.5 * x * x * x;
}

// C0, C1, A1, then ALFA or C2, A2.
const ParameterVector kSingle{0.3, 2.0, 40.0, 0, 0};

TEST(VarioModel, SingleStructureModelsAgainstClosedForms) {
    const double C0 = 0.3, C1 = 2.0, A1 = 40.0;
    for (double h : {0.5, 7.0, 25.0, 39.999, 40.0, 41.0, 150.0}) {
        const double t = h / A1;
        EXPECT_DOUBLE_EQ(variogramModel(kSingle, h, kSpherical), h < A1 ? C0 + C1 * sph(t) : C0 + C1) << h;
        EXPECT_DOUBLE_EQ(variogramModel(kSingle, h, kExponential), C0 + C1 * (1 - std::exp(-t))) << h;
        EXPECT_DOUBLE_EQ(variogramModel(kSingle, h, kGaussian), C0 + C1 * (1 - std::exp(-t * t))) << h;
        EXPECT_DOUBLE_EQ(variogramModel(kSingle, h, kLinearWithSill), h < A1 ? C0 + C1 * t : C0 + C1) << h;
        for (double alfa : {0.4, 1.0, 1.7}) {
            const ParameterVector shaped{C0, C1, A1, alfa, 0};
            EXPECT_DOUBLE_EQ(variogramModel(shaped, h, kStable), C0 + C1 * (1 - std::exp(-std::pow(t, alfa)))) << h;
            EXPECT_DOUBLE_EQ(variogramModel(shaped, h, kGeneralisedCauchy), C0 + C1 * (1 - std::pow(1 + t * t, -alfa)))
                << h;
        }
    }
    // The spherical and linear models reach the sill exactly at the range.
    EXPECT_DOUBLE_EQ(variogramModel(kSingle, 40.0, kSpherical), 2.3);
    EXPECT_DOUBLE_EQ(variogramModel(kSingle, 40.0, kLinearWithSill), 2.3);
}

TEST(VarioModel, MaternWithHalfIntegerSmoothness) {
    // Smoothness 0.5 is the exponential model, 1.5 the (1 + t) e^-t form (to
    // the Bessel function's accuracy, a few 1e-9 relative).
    for (double h : {0.2, 3.0, 40.0, 90.0}) {
        const double t = h / 40.0;
        const ParameterVector half{0.3, 2.0, 40.0, 0.5, 0};
        const ParameterVector threeHalves{0.3, 2.0, 40.0, 1.5, 0};
        EXPECT_NEAR(variogramModel(half, h, kMatern), variogramModel(kSingle, h, kExponential), 1e-8) << h;
        EXPECT_NEAR(variogramModel(threeHalves, h, kMatern), 0.3 + 2.0 * (1 - (1 + t) * std::exp(-t)), 1e-8) << h;
    }
}

// One spherical structure of unit sill: 1 from its range on.
double structure(double h, double range) {
    return h < range ? sph(h / range) : 1.0;
}

TEST(VarioModel, DoubleStructures) {
    const double C0 = 0.1, C1 = 1.0, C2 = 0.5;
    // With A1 = 10 beyond A2 = 5, at h = 7 the first structure still rises.
    EXPECT_DOUBLE_EQ(variogramModel({C0, C1, 10, C2, 5}, 7, kDoubleSpherical), C0 + C1 * sph(0.7) + C2);
    EXPECT_DOUBLE_EQ(variogramModel({C0, C1, 5, C2, 10}, 7, kDoubleSpherical), C0 + C1 + C2 * sph(0.7));
    EXPECT_DOUBLE_EQ(variogramModel({C0, C1, 5, C2, 10}, 3, kDoubleSpherical), C0 + C1 * sph(0.6) + C2 * sph(0.3));
    EXPECT_DOUBLE_EQ(variogramModel({C0, C1, 5, C2, 10}, 12, kDoubleSpherical), C0 + C1 + C2);
    for (double h : {0.5, 6.0, 30.0}) {
        EXPECT_DOUBLE_EQ(variogramModel({C0, C1, 5, C2, 20}, h, kDoubleExponential),
                         C0 + C1 * (1 - std::exp(-h / 5)) + C2 * (1 - std::exp(-h / 20)));
        // Without a second sill it is the exponential model.
        EXPECT_DOUBLE_EQ(variogramModel({C0, C1, 5, 0, 20}, h, kDoubleExponential),
                         variogramModel({C0, C1, 5, 0, 0}, h, kExponential));
    }
}

// The double spherical model is the same model whichever structure comes
// first, and it meets its sill without a jump at both ranges.
TEST(VarioModel, DoubleSphericalWhicheverStructureComesFirst) {
    struct Case {
        double A1, A2, h;
    };
    const std::vector<Case> cases = {
        {10, 5, 7},  {10, 5, 4},     {10, 5, 10},      {1200, 300, 450}, {1200, 300, 1500},
        {300, 1200, 450}, {40, 40, 20}, {40, 40, 40}, {3, 80, 2.9},     {80, 3, 2.9},
    };
    const double C0 = 0.05, C1 = 0.4, C2 = 0.15;
    for (const Case& c : cases) {
        const double expected = C0 + C1 * structure(c.h, c.A1) + C2 * structure(c.h, c.A2);
        EXPECT_NEAR(variogramModel({C0, C1, c.A1, C2, c.A2}, c.h, kDoubleSpherical), expected, 1e-15)
            << c.A1 << " " << c.A2 << " " << c.h;
        EXPECT_NEAR(variogramModel({C0, C2, c.A2, C1, c.A1}, c.h, kDoubleSpherical), expected, 1e-15)
            << "swapped " << c.A1 << " " << c.A2 << " " << c.h;
    }
    for (const auto& [A1, A2] : {std::pair{1200.0, 300.0}, std::pair{300.0, 1200.0}}) {
        const ParameterVector p{C0, C1, A1, C2, A2};
        for (double range : {A1, A2})
            EXPECT_NEAR(variogramModel(p, range * (1 - 1e-9), kDoubleSpherical),
                        variogramModel(p, range, kDoubleSpherical), 1e-8)
                << A1 << " at " << range;
    }
}

TEST(VarioModel, EveryModelGivesTheNuggetAtZero) {
    const ParameterVector p{0.7, 3.0, 12.0, 0.8, 30.0};
    for (int model = 1; model <= 9; ++model) EXPECT_EQ(variogramModel(p, 0.0, model), 0.7) << model;
}

TEST(VarioModel, RangesAtOrBelowOneMillionthAreFloored) {
    // A1 = 0 is taken as 1e-5, so h = 0.5 lies beyond it.
    EXPECT_DOUBLE_EQ(variogramModel({0.2, 1.0, 0.0, 0, 0}, 0.5, kSpherical), 1.2);
    EXPECT_DOUBLE_EQ(variogramModel({0.2, 1.0, -3.0, 0, 0}, 0.5, kSpherical), 1.2);
    // 5e-6 is above the floor's threshold and used as it is.
    EXPECT_DOUBLE_EQ(variogramModel({0.2, 1.0, 5e-6, 0, 0}, 2e-6, kSpherical), 0.2 + sph(0.4));
    EXPECT_DOUBLE_EQ(variogramModel({0.2, 1.0, 1e-6, 0, 0}, 2e-6, kSpherical), 0.2 + sph(0.2));
    EXPECT_DOUBLE_EQ(variogramModel({0.2, 1.0, 5, 0.5, 0.0}, 2e-6, kDoubleExponential),
                     0.2 + (1 - std::exp(-2e-6 / 5)) + 0.5 * (1 - std::exp(-0.2)));
}

TEST(VarioModel, CodesOutsideTheListGiveZero) {
    const ParameterVector p{0.7, 3.0, 12.0, 0.8, 30.0};
    for (int model : {0, 10, -1, 99})
        for (double h : {0.0, 5.0, 100.0}) EXPECT_EQ(variogramModel(p, h, model), 0.0);
}

TEST(VarioModel, ValuesOutsideTheDoublesAreNamedAsFaults) {
    // A negative Cauchy exponent makes the model grow without bound.
    const double overflowing = variogramModel({0, 1, 1, -200, 0}, 1e6, kGeneralisedCauchy);
    EXPECT_EQ(arithmeticErrorOf(overflowing), kOverflow);
    // A fractional power of a negative distance has no real value.
    const double invalid = variogramModel({0, 1, 1, 0.5, 0}, -4, kStable);
    EXPECT_EQ(arithmeticErrorOf(invalid), kIllegalFunctionCall);
    EXPECT_EQ(arithmeticErrorOf(variogramModel(kSingle, 10, kGaussian)), kNoArithmeticError);
}

TEST(ParameterCount, ByModel) {
    const std::vector<int> expected{3, 3, 3, 3, 3, 4, 4, 4, 5, 5, 3};
    for (int model = 0; model <= 10; ++model)
        EXPECT_EQ(modelParameterCount(model), expected[static_cast<std::size_t>(model)]) << model;
}

}  // namespace
