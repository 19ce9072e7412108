// The nine variogram models in both precisions against their closed forms,
// and the parameter orders that carry them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/fit/model_gamma.hpp"
#include "engine/fit/variogram_parameters.hpp"

namespace {

using kestro::fit::FittingVector;
using kestro::fit::modelGamma32;
using kestro::fit::modelGamma64;
using kestro::fit::ModelParameters;
using kestro::fit::ModelSettings;

struct Model {
    std::int32_t code;
    double C0, C1, A1, ALFA, C2, A2;
};

FittingVector fittingVectorOf(const Model& m) {
    FittingVector p;
    p.values = {m.C0, m.A1, m.C1, m.code >= 8 ? m.A2 : m.ALFA, m.code >= 8 ? m.C2 : 0.0};
    return p;
}

ModelParameters fileOrderOf(const Model& m) {
    ModelParameters p;
    p.values = {m.C0, m.C1, m.A1, m.code >= 8 ? m.C2 : m.ALFA, m.code >= 8 ? m.A2 : 0.0};
    return p;
}

ModelSettings settingsOf(const Model& m) {
    return {m.code,
            static_cast<float>(m.C0),
            static_cast<float>(m.C1),
            static_cast<float>(m.A1),
            static_cast<float>(m.C2),
            static_cast<float>(m.A2),
            static_cast<float>(m.ALFA)};
}

// One spherical structure of unit sill: 1 from its range on.
double sphericalStructure(double h, double range) {
    const double x = h / range;
    return x < 1 ? 1.5 * x - 0.5 * x * x * x : 1.0;
}

// The models written out again from their textbook definitions; the Matern
// model at the smoothness values that have an elementary form.
double closedForm(const Model& m, double h) {
    const auto sph = [](double x) { return 1.5 * x - 0.5 * x * x * x; };
    const double t = h / m.A1;
    const double u = h / m.A2;
    switch (m.code) {
    case 1: return h < m.A1 ? m.C0 + m.C1 * sph(t) : m.C0 + m.C1;
    case 2: return m.C0 + m.C1 * (1 - std::exp(-t));
    case 3: return m.C0 + m.C1 * (1 - std::exp(-t * t));
    case 4: return h < m.A1 ? m.C0 + m.C1 * t : m.C0 + m.C1;
    case 5: return m.C0 + m.C1 * (1 - std::exp(-std::pow(t, m.ALFA)));
    case 6: return m.C0 + m.C1 * (1 - std::pow(1 + t * t, -m.ALFA));
    case 7:
        if (m.ALFA == 0.5) return m.C0 + m.C1 * (1 - std::exp(-t));
        if (m.ALFA == 1.5) return m.C0 + m.C1 * (1 - (1 + t) * std::exp(-t));
        if (m.ALFA == 2.5) return m.C0 + m.C1 * (1 - (1 + t + t * t / 3) * std::exp(-t));
        break;
    case 8: return m.C0 + m.C1 * sphericalStructure(h, m.A1) + m.C2 * sphericalStructure(h, m.A2);
    case 9: return m.C0 + m.C1 * (1 - std::exp(-t)) + m.C2 * (1 - std::exp(-u));
    }
    ADD_FAILURE() << "no closed form for model " << m.code;
    return 0;
}

const std::vector<Model>& models() {
    static const std::vector<Model> table = {
        {1, 0.5, 2.0, 10.0, 0.0, 0.0, 0.0},  {2, 0.5, 2.0, 10.0, 0.0, 0.0, 0.0},
        {3, 0.5, 2.0, 10.0, 0.0, 0.0, 0.0},  {4, 0.5, 2.0, 10.0, 0.0, 0.0, 0.0},
        {5, 0.5, 2.0, 10.0, 1.3, 0.0, 0.0},  {6, 0.5, 2.0, 10.0, 0.7, 0.0, 0.0},
        {7, 0.5, 2.0, 10.0, 0.5, 0.0, 0.0},  {7, 0.5, 2.0, 10.0, 1.5, 0.0, 0.0},
        {7, 0.5, 2.0, 10.0, 2.5, 0.0, 0.0},  {8, 0.5, 2.0, 10.0, 0.0, 1.5, 25.0},
        {8, 0.5, 2.0, 10.0, 0.0, 1.5, 5.0},  // A1 above A2
        {9, 0.5, 2.0, 10.0, 0.0, 1.5, 25.0},
    };
    return table;
}

// Inside, at and beyond each range, on both sides of every break.
const std::vector<double> distances = {0.0,  1e-3, 2.5,  5.0,   7.0,  9.999, 10.0,
                                       10.001, 17.0, 24.999, 25.0, 25.001, 60.0};

TEST(ModelGamma, DoublePrecisionMatchesClosedFormsInsideAtAndBeyondTheRanges) {
    for (const Model& m : models()) {
        for (double h : distances) {
            const double expected = closedForm(m, h);
            const double tolerance = 1e-13 * std::abs(expected);
            SCOPED_TRACE("model " + std::to_string(m.code) + " ALFA " + std::to_string(m.ALFA) +
                         " A2 " + std::to_string(m.A2) + " h " + std::to_string(h));
            EXPECT_NEAR(modelGamma64(fittingVectorOf(m), h, m.code), expected, tolerance);
            EXPECT_NEAR(modelGamma64(fileOrderOf(m), h, m.code), expected, tolerance);
        }
    }
}

TEST(ModelGamma, SinglePrecisionMatchesClosedFormsToSinglePrecision) {
    for (const Model& m : models()) {
        const ModelSettings settings = settingsOf(m);
        for (double h : distances) {
            const auto h32 = static_cast<float>(h);
            const double expected = closedForm(m, static_cast<double>(h32));
            SCOPED_TRACE("model " + std::to_string(m.code) + " h " + std::to_string(h));
            EXPECT_NEAR(modelGamma32(settings, h32), expected, 2e-6 * std::abs(expected) + 1e-7);
        }
    }
}

TEST(ModelGamma, HandValues) {
    // Spherical 1 + 2 sph(0.5) = 1 + 2 (0.75 - 0.0625).
    const Model spherical{1, 1.0, 2.0, 10.0, 0, 0, 0};
    EXPECT_DOUBLE_EQ(modelGamma64(fittingVectorOf(spherical), 5.0, 1), 2.375);
    EXPECT_FLOAT_EQ(modelGamma32(settingsOf(spherical), 5.0f), 2.375f);
    // At the range exactly the full sill, in both precisions.
    EXPECT_EQ(modelGamma64(fittingVectorOf(spherical), 10.0, 1), 3.0);
    EXPECT_EQ(modelGamma32(settingsOf(spherical), 10.0f), 3.0f);
    // Linear with sill: 1 + 2 * 0.25.
    const Model linear{4, 1.0, 2.0, 8.0, 0, 0, 0};
    EXPECT_DOUBLE_EQ(modelGamma64(fittingVectorOf(linear), 2.0, 4), 1.5);
    // Double spherical with A1 = 10 above A2 = 5: at h = 7 the second
    // structure has its sill and the first still rises,
    // 0.5 + 2 sph(0.7) + 1.5 = 0.5 + 2 x 0.8785 + 1.5.
    const Model doubleSpherical{8, 0.5, 2.0, 10.0, 0, 1.5, 5.0};
    EXPECT_NEAR(modelGamma64(fittingVectorOf(doubleSpherical), 7.0, 8), 3.757, 1e-14);
    EXPECT_NEAR(modelGamma32(settingsOf(doubleSpherical), 7.0f), 3.757f, 1e-6);
    // ... and below A2 both structures rise: 0.5 + 2 sph(0.3) + 1.5 sph(0.6).
    EXPECT_NEAR(modelGamma64(fittingVectorOf(doubleSpherical), 3.0, 8),
                0.5 + 2.0 * 0.4365 + 1.5 * 0.792, 1e-14);
}

// The double spherical model is one model whichever structure comes first:
// swapping (C1, A1) with (C2, A2) gives the same value, in both precisions
// and both parameter orders.
TEST(ModelGamma, DoubleSphericalIsTheSameWhicheverStructureComesFirst) {
    struct Case {
        double A1, A2, h;
    };
    const std::vector<Case> cases = {
        {10, 5, 7},     {10, 5, 3},      {10, 5, 12},   {5, 10, 7},    {300, 1200, 450},
        {1200, 300, 450}, {1200, 300, 299.9}, {1200, 300, 1199}, {40, 40, 39}, {40, 40, 41},
        {2.5, 7, 2.5},  {7, 2.5, 2.5},   {7, 2.5, 7},   {1, 1000, 0.3},
    };
    const double C0 = 0.1, C1 = 0.4, C2 = 0.15;
    for (const Case& c : cases) {
        const Model first{8, C0, C1, c.A1, 0, C2, c.A2};
        const Model swapped{8, C0, C2, c.A2, 0, C1, c.A1};
        const double expected = C0 + C1 * sphericalStructure(c.h, c.A1) + C2 * sphericalStructure(c.h, c.A2);
        SCOPED_TRACE("A1 " + std::to_string(c.A1) + " A2 " + std::to_string(c.A2) + " h " + std::to_string(c.h));
        for (const Model& m : {first, swapped}) {
            EXPECT_NEAR(modelGamma64(fittingVectorOf(m), c.h, 8), expected, 1e-15);
            EXPECT_NEAR(modelGamma64(fileOrderOf(m), c.h, 8), expected, 1e-15);
            EXPECT_NEAR(modelGamma32(settingsOf(m), static_cast<float>(c.h)), expected, 2e-7);
        }
    }
}

// No jump at either range: just below and at each range the values meet,
// with the first range the longer or the shorter.
TEST(ModelGamma, DoubleSphericalIsContinuousAtBothRanges) {
    for (const auto& [A1, A2] : {std::pair{1200.0, 300.0}, std::pair{300.0, 1200.0}}) {
        const Model m{8, 0.0, 0.4, A1, 0, 0.15, A2};
        const ModelSettings settings = settingsOf(m);
        for (const double range : {A1, A2}) {
            const double below = modelGamma64(fittingVectorOf(m), range * (1 - 1e-9), 8);
            const double at = modelGamma64(fittingVectorOf(m), range, 8);
            // A billionth of the range apart the values differ by far less than
            // 1e-8; a jump would be a good part of a structure's sill.
            EXPECT_NEAR(below, at, 1e-8) << "A1 " << A1 << " range " << range;
            const float below32 = modelGamma32(settings, std::nextafter(static_cast<float>(range), 0.0f));
            const float at32 = modelGamma32(settings, static_cast<float>(range));
            EXPECT_NEAR(below32, at32, 1e-6) << "A1 " << A1 << " range " << range;
        }
        // The full sill only from the longer range on.
        EXPECT_LT(modelGamma64(fittingVectorOf(m), std::max(A1, A2) * 0.99, 8), 0.55);
        EXPECT_EQ(modelGamma64(fittingVectorOf(m), std::max(A1, A2), 8), 0.4 + 0.15);
    }
}

TEST(ModelGamma, EveryModelGivesTheNuggetAtZeroDistance) {
    for (const Model& m : models()) {
        EXPECT_EQ(modelGamma64(fittingVectorOf(m), 0.0, m.code), m.C0) << m.code;
        EXPECT_EQ(modelGamma32(settingsOf(m), 0.0f), static_cast<float>(m.C0)) << m.code;
    }
}

TEST(ModelGamma, SingleAndDoublePrecisionAgree) {
    const std::vector<Model> table = {
        {1, 0.3, 7.0, 1200.0, 0, 0, 0},     {2, 0.3, 7.0, 1200.0, 0, 0, 0},
        {3, 0.3, 7.0, 1200.0, 0, 0, 0},     {4, 0.3, 7.0, 1200.0, 0, 0, 0},
        {5, 0.3, 7.0, 1200.0, 1.7, 0, 0},   {6, 0.3, 7.0, 1200.0, 2.2, 0, 0},
        {7, 0.3, 7.0, 1200.0, 0.8, 0, 0},   {7, 0.3, 7.0, 1200.0, 12.3, 0, 0},
        {8, 0.3, 7.0, 1200.0, 0, 4.0, 3000.0}, {9, 0.3, 7.0, 1200.0, 0, 4.0, 3000.0},
    };
    for (const Model& m : table) {
        const ModelSettings settings = settingsOf(m);
        const double sill = kestro::fit::totalSill(settings);
        for (int i = 0; i <= 80; ++i) {
            const float h = 50.0f * static_cast<float>(i);
            const double r8 = modelGamma64(fittingVectorOf(m), static_cast<double>(h), m.code);
            EXPECT_NEAR(modelGamma32(settings, h), r8, 1e-6 * sill)
                << "model " << m.code << " h " << h;
        }
    }
}

TEST(ModelGamma, UnknownModelCodeHasNoValue) {
    const Model m{10, 0.5, 2.0, 10.0, 0, 0, 0};
    EXPECT_TRUE(std::isnan(modelGamma64(fittingVectorOf(m), 3.0, 0)));
    EXPECT_TRUE(std::isnan(modelGamma64(fittingVectorOf(m), 3.0, 10)));
    EXPECT_TRUE(std::isnan(modelGamma32(settingsOf(m), 3.0f)));
}

TEST(VariogramParameters, CountsPerModel) {
    const std::array<std::int32_t, 11> expected = {3, 3, 3, 3, 3, 4, 4, 4, 5, 5, 3};
    for (std::int32_t code = 0; code <= 10; ++code) {
        EXPECT_EQ(kestro::fit::parameterCount(code), expected[static_cast<std::size_t>(code)])
            << code;
    }
}

TEST(VariogramParameters, OrdersConvertByName) {
    // Fitting order C0, A1, C1, A2, C2 against file order C0, C1, A1, C2, A2.
    const std::array<double, 5> fitting = {0.1, 20.0, 3.0, 40.0, 5.0};
    const ModelParameters file = kestro::fit::toModelParameters(FittingVector(fitting), 8);
    EXPECT_EQ(file.values, (std::array<double, 5>{0.1, 3.0, 20.0, 5.0, 40.0}));
    EXPECT_EQ(kestro::fit::toFittingVector(file, 8).values, fitting);

    // Shape models keep ALFA in the fourth slot in both orders.
    const std::array<double, 4> shape = {0.1, 20.0, 3.0, 0.7};
    const ModelParameters shapeFile = kestro::fit::toModelParameters(FittingVector(shape), 6);
    EXPECT_EQ(shapeFile.values, (std::array<double, 5>{0.1, 3.0, 20.0, 0.7, 0.0}));

    // Unused slots are dropped, not carried across.
    const ModelParameters plain = kestro::fit::toModelParameters(FittingVector(fitting), 2);
    EXPECT_EQ(plain.values, (std::array<double, 5>{0.1, 3.0, 20.0, 0.0, 0.0}));

    // The same model from either order.
    for (double h : {0.0, 7.0, 30.0, 45.0}) {
        EXPECT_EQ(modelGamma64(FittingVector(fitting), h, 8), modelGamma64(file, h, 8));
    }
}

TEST(VariogramParameters, SettingsConvertAndTakeFittedValues) {
    ModelSettings settings{9, 0.25f, 1.5f, 30.0f, 2.0f, 90.0f, 0.6f};
    EXPECT_EQ(kestro::fit::toFittingVector(settings).values,
              (std::array<double, 5>{0.25, 30.0, 1.5, 90.0, 2.0}));
    EXPECT_EQ(kestro::fit::toModelParameters(settings).values,
              (std::array<double, 5>{0.25, 1.5, 30.0, 2.0, 90.0}));

    // Model 9 takes C2 and A2 from the fit and leaves ALFA as it was.
    kestro::fit::storeFitted(FittingVector(std::array<double, 5>{0.1, 11.0, 1.0 / 3.0, 99.0, 4.0}),
                             settings);
    EXPECT_EQ(settings.CO, 0.1f);
    EXPECT_EQ(settings.A1, 11.0f);
    EXPECT_EQ(settings.C1, static_cast<float>(1.0 / 3.0));
    EXPECT_EQ(settings.A2, 99.0f);
    EXPECT_EQ(settings.C2, 4.0f);
    EXPECT_EQ(settings.ALFA, 0.6f);

    // Model 5 takes ALFA and leaves the second structure alone.
    ModelSettings stable{5, 0, 0, 0, 7.0f, 8.0f, 0};
    kestro::fit::storeFitted(FittingVector(std::array<double, 4>{0.0, 5.0, 1.0, 1.25}), stable);
    EXPECT_EQ(stable.ALFA, 1.25f);
    EXPECT_EQ(stable.C2, 7.0f);
    EXPECT_EQ(stable.A2, 8.0f);

    // File order into settings.
    ModelSettings fromFile{8, 0, 0, 0, 0, 0, 0.5f};
    kestro::fit::storeFitted(ModelParameters(std::array<double, 5>{0.2, 1.0, 10.0, 3.0, 50.0}),
                             fromFile);
    EXPECT_EQ(fromFile.C1, 1.0f);
    EXPECT_EQ(fromFile.A1, 10.0f);
    EXPECT_EQ(fromFile.C2, 3.0f);
    EXPECT_EQ(fromFile.A2, 50.0f);
    EXPECT_EQ(fromFile.ALFA, 0.5f);
}

TEST(VariogramParameters, TotalSill) {
    EXPECT_DOUBLE_EQ(kestro::fit::totalSill({1, 0.5f, 2.0f, 10.0f, 7.0f, 20.0f, 0}), 2.5);
    EXPECT_DOUBLE_EQ(kestro::fit::totalSill({8, 0.5f, 2.0f, 10.0f, 1.5f, 20.0f, 0}), 4.0);
    EXPECT_DOUBLE_EQ(kestro::fit::totalSill({9, 0.5f, 2.0f, 10.0f, 1.5f, 20.0f, 0}), 4.0);
    // Far beyond every range each model reaches its total sill.
    const Model doubleExponential{9, 0.5, 2.0, 10.0, 0, 1.5, 20.0};
    EXPECT_NEAR(modelGamma64(fittingVectorOf(doubleExponential), 1e4, 9),
                kestro::fit::totalSill(settingsOf(doubleExponential)), 1e-12);
}

}  // namespace
