// The variogram value between two points: coincident points, the isotropic
// model, both anisotropy forms and the directional models; and the checks
// that tell a run which model settings it cannot use.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/kriging/point_gamma.hpp"
#include "engine/core/settings/settings.hpp"
#include "engine/core/settings/variogram_settings.hpp"
#include "engine/fit/model_gamma.hpp"

namespace {

using kestro::engine::pointToPointGamma;
using kestro::engine::PointGammaSettings;
using kestro::engine::Settings;

const double kPi = std::acos(-1.0);

// Sets a parameter of every kind, so that each model code from 1 to 9 can be evaluated from the
// same settings. The values come back in the hand-worked results below: nugget 0.5, C1 = 2 and A1
// = 10.
Settings isotropicSettings(std::int32_t model) {
    Settings settings;
    settings.ISOMOD = 1;
    settings.MODTYP = model;
    settings.CO = 0.5f;
    settings.C1 = 2.0f;
    settings.A1 = 10.0f;
    settings.C2 = 1.5f;
    settings.A2 = 25.0f;
    settings.ALFA = 0.8f;
    return settings;
}

// Starts from the isotropic settings, so CO, C1, A1 and the rest keep their values and a
// directional model that reads A1 still finds 10. Mind the argument order: PCOS, the parameter
// along PHI, comes before PSIN, the one across it.
Settings anisotropicSettings(std::int32_t model, std::int32_t geos, float phi, float pcos, float psin) {
    Settings settings = isotropicSettings(model);
    settings.ISOMOD = 0;
    settings.IGEOS = geos;
    settings.PHI = phi;
    settings.PCOS = pcos;
    settings.PSIN = psin;
    return settings;
}

TEST(PointGamma, CoincidentPointsGiveZeroInBothModes) {
    for (const Settings& settings : {isotropicSettings(2), anisotropicSettings(2, 1, 0.3f, 5.0f, 2.0f)}) {
        const PointGammaSettings pointGamma = kestro::engine::makePointGammaSettings(settings);
        EXPECT_EQ(pointToPointGamma(pointGamma, 3.0f, 4.0f, 3.0f, 4.0f), 0.0f);
        // Floats near 3 are about 2.4e-7 apart, so 3 + 5e-7 is stored as a different number, about
        // 4.8e-7 away. The pair is thus apart but closer than 1e-6, and tests the threshold rather
        // than equality of coordinates.
        EXPECT_EQ(pointToPointGamma(pointGamma, 3.0f, 4.0f, 3.0f + 5e-7f, 4.0f), 0.0f);
        // From 1e-6 on the model is used: the nugget and a little more.
        EXPECT_GT(pointToPointGamma(pointGamma, 0.0f, 0.0f, 2e-6f, 0.0f), 0.5f);
    }
}

TEST(PointGamma, IsotropicIsTheModelAtTheDistance) {
    // The distances are 5, 10, 7.5, 50 and 0.5. With A1 = 10 and A2 = 25 they fall inside the
    // first range, exactly on it and beyond both.
    const std::vector<std::vector<float>> pairs = {
        {0, 0, 3, 4}, {1, 1, -5, 9}, {100, 200, 100, 207.5f}, {0, 0, 30, 40}, {2, 3, 2.5f, 3}};
    for (std::int32_t model = 1; model <= 9; ++model) {
        const Settings settings = isotropicSettings(model);
        const PointGammaSettings pointGamma = kestro::engine::makePointGammaSettings(settings);
        for (const auto& p : pairs) {
            const float dx = p[0] - p[2];
            const float dy = p[1] - p[3];
            // The distance is worked in float because the comparison below is exact; one worked in
            // double could differ in the last bit and give another model value.
            const float h = std::sqrt(dx * dx + dy * dy);
            EXPECT_EQ(pointToPointGamma(pointGamma, p[0], p[1], p[2], p[3]),
                      kestro::fit::modelGamma32(kestro::engine::modelSettingsFrom(settings), h))
                << "model " << model << " h " << h;
        }
    }
    // A hand value: spherical at distance 5 with range 10.
    const PointGammaSettings spherical = kestro::engine::makePointGammaSettings(isotropicSettings(1));
    // 0.6875 is 1.5 * 0.5 - 0.5 * 0.5^3, that is 0.75 - 0.0625, and the whole value is 1.875.
    EXPECT_FLOAT_EQ(pointToPointGamma(spherical, 0, 0, 3, 4), 0.5f + 2.0f * 0.6875f);
}

// One pair with the directional parameter R expected for it. PCOS and PSIN are the same for every
// case, so they are set in the test and not here.
struct AnisotropyCase {
    std::int32_t geos;
    float phi;
    float x2, y2;       // second point; the first is the origin
    double expectedR;   // worked by hand
};

// Checks R in two ways: directly through directionalParameter, and through the spherical value,
// where R acts as the range. The second way also covers the vertical pairs, which the first skips.
TEST(PointGamma, DirectionalParameterOfBothForms) {
    // PCOS = 10 along PHI, PSIN = 4 across it.
    const std::vector<AnisotropyCase> cases = {
        {1, 0.0f, 3, 0, 10.0},                          // along PHI: PCOS
        {0, 0.0f, 3, 0, 10.0},
        {1, 0.0f, 0, 3, 4.0},                           // vertical pair: across, PSIN
        {0, 0.0f, 0, -3, 4.0},
        {1, 0.0f, 2, 2, std::sqrt((100.0 + 16.0) / 2)}, // 45 degrees: c^2 = s^2 = 1/2
        {0, 0.0f, 2, 2, (10.0 + 4.0) / 2},
        {1, static_cast<float>(kPi / 4), 2, 2, 10.0},   // rotated onto PHI
        {0, static_cast<float>(kPi / 4), -2, -2, 10.0},
        {1, static_cast<float>(kPi / 4), -2, 2, 4.0},   // across PHI
        // theta = atan(4/3) - 0.5: c = 0.9100900, s = 0.4144107.
        {1, 0.5f, 3, 4, 9.2506300},                     // sqrt(100 c^2 + 16 s^2)
        {0, 0.5f, 3, 4, 8.9695825},                     // 10 c^2 + 4 s^2
        {0, 0.5f, -3, -4, 8.9695825},                   // the opposite direction alike
    };
    // Spherical 0.5 + 2 sph(h / R): every pair lies within its range.
    const auto spherical = [](double h, double R) {
        const double t = h / R;
        return 0.5 + 2.0 * (1.5 * t - 0.5 * t * t * t);
    };
    for (const AnisotropyCase& c : cases) {
        SCOPED_TRACE("IGEOS " + std::to_string(c.geos) + " PHI " + std::to_string(c.phi) + " to (" +
                     std::to_string(c.x2) + ", " + std::to_string(c.y2) + ")");
        const PointGammaSettings pointGamma = kestro::engine::makePointGammaSettings(
            anisotropicSettings(1, c.geos, c.phi, 10.0f, 4.0f));
        // A vertical pair has no direction of its own: the variogram value
        // takes it across the x axis, which the hand-worked R says.
        if (c.x2 != 0.0f) {
            // The differences are passed as first point minus second, which is the reverse of the
            // direction to (x2, y2). R is the same for opposite directions, so the sign does not
            // change the expected value.
            EXPECT_NEAR(kestro::engine::directionalParameter(pointGamma, 0.0f - c.x2, 0.0f - c.y2), c.expectedR,
                        2e-6 * c.expectedR);
        }
        const double h = std::hypot(double(c.x2), double(c.y2));
        // Within its range the spherical value still changes with R, so a wrong R shows here;
        // beyond the range every R would give the same 2.5.
        EXPECT_NEAR(pointToPointGamma(pointGamma, 0, 0, c.x2, c.y2), spherical(h, c.expectedR), 2e-6);
    }
}

TEST(PointGamma, AnisotropicSphericalWithHandWorkedRange) {
    // Spherical 0.5 + 2 sph(5 / R) with the ranges of the case above.
    const auto sph = [](double t) { return 1.5 * t - 0.5 * t * t * t; };
    const PointGammaSettings burgess =
        kestro::engine::makePointGammaSettings(anisotropicSettings(1, 1, 0.5f, 10.0f, 4.0f));
    const PointGammaSettings geometric =
        kestro::engine::makePointGammaSettings(anisotropicSettings(1, 0, 0.5f, 10.0f, 4.0f));
    // The two forms must stay distinguishable: this value is about 1.964 and the geometric one
    // below about 1.999, a gap far wider than the 2e-6 allowed.
    EXPECT_NEAR(pointToPointGamma(burgess, 0, 0, 3, 4), 0.5 + 2.0 * sph(5.0 / 9.2506300), 2e-6);
    EXPECT_NEAR(pointToPointGamma(geometric, 0, 0, 3, 4), 0.5 + 2.0 * sph(5.0 / 8.9695825), 2e-6);
    // An IGEOS other than 1 is the geometric form.
    const PointGammaSettings other =
        kestro::engine::makePointGammaSettings(anisotropicSettings(1, 2, 0.5f, 10.0f, 4.0f));
    // An exact match is asked for, since both settings should lead to the same arithmetic and not
    // just to close results.
    EXPECT_EQ(pointToPointGamma(other, 0, 0, 3, 4), pointToPointGamma(geometric, 0, 0, 3, 4));
}

TEST(PointGamma, EqualParametersMakeTheSphericalIsotropic) {
    // With PCOS = PSIN = 10 both forms reduce to R = 10, because c^2 + s^2 = 1: sqrt(100 c^2 + 100
    // s^2) and 10 c^2 + 10 s^2. PHI = 0.7 must then have no effect.
    for (std::int32_t geos : {0, 1}) {
        const PointGammaSettings directional =
            kestro::engine::makePointGammaSettings(anisotropicSettings(1, geos, 0.7f, 10.0f, 10.0f));
        const PointGammaSettings isotropic = kestro::engine::makePointGammaSettings(isotropicSettings(1));
        // The angles go once round the circle, so every quadrant of the direction is met.
        for (float angle = 0.0f; angle < 6.3f; angle += 0.37f) {
            // 9.9 and 10.5 lie on either side of the range 10, and 30 is well out on the sill.
            for (float h : {1.0f, 6.0f, 9.9f, 10.5f, 30.0f}) {
                const float x = h * std::cos(angle);
                const float y = h * std::sin(angle);
                EXPECT_NEAR(pointToPointGamma(directional, 0, 0, x, y),
                            pointToPointGamma(isotropic, 0, 0, x, y), 2e-6f)
                    << "IGEOS " << geos << " angle " << angle << " h " << h;
            }
        }
    }
}

TEST(PointGamma, DirectionalModels) {
    // PSIN = PCOS = R = 8 makes R the same in every direction; CO 0.5, C1 2, A1 10.
    const double R = 8.0, C0 = 0.5, C1 = 2.0, A1 = 10.0;
    const auto sph = [](double t) { return 1.5 * t - 0.5 * t * t * t; };
    const auto circular = [&](double h) {
        // Returning early beyond R keeps t at or below 1, where acos and the square root are
        // defined. At t = 1 the formula gives C0 + C1 as well, so the two parts meet; at t = 0 it
        // gives C0.
        if (h > R) return C0 + C1;
        const double t = h / R;
        return C0 + C1 * (1.0 - 2.0 / kPi * std::acos(t) + 2.0 / kPi * t * std::sqrt(1.0 - t * t));
    };
    struct Case {
        std::int32_t model;
        double h;
        double expected;
    };
    // Model 4 rises with slope R and then drops to C0 + R: 64.42 at 7.99 but 8.5 at 8.01. Model 6
    // takes C1 as its exponent, 0.5 + 8 * 4^2 = 128.5. Model 8 uses both lengths, A1 in the
    // exponential and R as the slope of its linear part.
    const std::vector<Case> cases = {
        {1, 4.0, C0 + C1 * sph(0.5)},       {1, 8.0, C0 + C1},
        {1, 12.0, C0 + C1},
        {2, 4.0, C0 + C1 * (1 - std::exp(-0.5))},
        {3, 4.0, C0 + C1 * (1 - std::exp(-0.25))},
        {4, 3.0, C0 + R * 3.0},             {4, 7.99, C0 + R * 7.99},  {4, 8.01, C0 + R},
        {4, 20.0, C0 + R},
        {6, 4.0, C0 + R * std::pow(4.0, C1)},
        {7, 0.0001, circular(0.0001)},      {7, 4.0, circular(4.0)},   {7, 7.9, circular(7.9)},
        {7, 9.0, C0 + C1},
        {8, 4.0, C0 + C1 * (1 - std::exp(-4.0 / A1)) + R * 4.0},
    };
    for (const Case& c : cases) {
        // Both forms share one expected value, since equal parameters give R = 8 in either.
        for (std::int32_t geos : {0, 1}) {
            const PointGammaSettings pointGamma = kestro::engine::makePointGammaSettings(
                anisotropicSettings(c.model, geos, 0.3f, 8.0f, 8.0f));
            // Along the x axis, where c = cos(PHI) is not 1, to exercise the rotation.
            const auto h = static_cast<float>(c.h);
            // The circular model's 1e-6 offset and 0.63662 for 2/pi shift it by ~1e-5.
            const double tolerance = c.model == 7 ? 2e-5 : 2e-6 * std::abs(c.expected);
            EXPECT_NEAR(pointToPointGamma(pointGamma, 0, 0, h, 0), c.expected, tolerance)
                << "model " << c.model << " IGEOS " << geos << " h " << c.h;
        }
    }
}

TEST(PointGamma, DirectionalModelUsesTheDirectionsParameter) {
    // Linear with slope R: along PHI slope 3, across it slope 1.
    const PointGammaSettings linear =
        kestro::engine::makePointGammaSettings(anisotropicSettings(4, 0, 0.0f, 3.0f, 1.0f));
    // A separation of 2 gives 6.5 along PHI and 1.5 across it, so exchanged parameters would fail
    // here and two lines below.
    EXPECT_NEAR(pointToPointGamma(linear, 0, 0, 2, 0), 0.5 + 3.0 * 2.0, 1e-5);
    EXPECT_NEAR(pointToPointGamma(linear, 0, 0, 0, 0.5f), 0.5 + 1.0 * 0.5, 1e-5);
    EXPECT_NEAR(pointToPointGamma(linear, 0, 0, 0, 2), 0.5 + 1.0, 1e-5);  // h > R: C0 + R
    // Along PHI = 0, R is exactly PCOS, and at h = R the value is C0 + R.
    EXPECT_EQ(pointToPointGamma(linear, 0, 0, 3, 0), 0.5f + 3.0f);
    // Inside R the slope holds, and the value 8 is above the 3.5 reached at h = R. With PHI = 0
    // the numbers are exact in float, which is why equality can be asked for; the pair also points
    // backwards along the axis.
    EXPECT_EQ(pointToPointGamma(linear, 0, 0, -2.5f, 0), 0.5f + 3.0f * 2.5f);
}

TEST(PointGamma, UndefinedCombinationsGiveNoValue) {
    // These two codes have an isotropic form but no directional one. The result has to be tested
    // with isnan, because NaN equals nothing, itself included.
    for (std::int32_t model : {5, 9}) {
        const PointGammaSettings pointGamma =
            kestro::engine::makePointGammaSettings(anisotropicSettings(model, 0, 0.0f, 5.0f, 5.0f));
        EXPECT_TRUE(std::isnan(pointToPointGamma(pointGamma, 0, 0, 1, 1))) << model;
    }
}

TEST(VariogramSettings, DefinedCombinationsAndSills) {
    using kestro::engine::variogramDefined;
    using kestro::engine::variogramHasSill;
    // Runs two codes past each end of the valid range 1 to 9, so that both limits are checked.
    for (std::int32_t model = -1; model <= 11; ++model) {
        const bool code = model >= 1 && model <= 9;
        EXPECT_EQ(variogramDefined(model, true), code) << model;
        EXPECT_EQ(variogramDefined(model, false), code && model != 5 && model != 9) << model;
        EXPECT_EQ(variogramHasSill(model, true), code) << model;
        // The models that level off at C0 + C1 in every direction. Model 4 also becomes flat, but
        // at C0 + R, which changes with direction, and it counts as having no sill; models 6 and 8
        // keep growing with h.
        const bool directionalSill = model == 1 || model == 2 || model == 3 || model == 7;
        EXPECT_EQ(variogramHasSill(model, false), directionalSill) << model;
    }
}

TEST(VariogramSettings, ChecksNameTheSettingToChange) {
    using kestro::engine::VariogramProblem;
    struct Case {
        std::int32_t model, isomod;
        float A1, A2, ALFA;
        VariogramProblem expected;
        std::string inMessage;
    };
    // Some rows fix finer rules. An ISOMOD of 2 counts as directional, like 0. Directional model 8
    // still needs A1, while directional model 1 does not. The NaN row requires the ALFA check to
    // reject what is not above 0: a test for ALFA <= 0 would let NaN through.
    const std::vector<Case> cases = {
        {1, 1, 10, 0, 0, VariogramProblem::none, ""},
        {0, 1, 10, 0, 0, VariogramProblem::unknownModel, "MODTYP = 0"},
        {10, 0, 10, 0, 0, VariogramProblem::unknownModel, "from 1 to 9"},
        {5, 0, 10, 0, 1, VariogramProblem::noDirectionalForm, "ISOMOD = 1"},
        {9, 2, 10, 5, 0, VariogramProblem::noDirectionalForm, "MODTYP = 9"},
        {5, 1, 10, 0, 1, VariogramProblem::none, ""},
        {2, 1, 0, 0, 0, VariogramProblem::nonPositiveA1, "A1"},
        {8, 1, 10, -1, 0, VariogramProblem::nonPositiveA2, "A2"},
        {7, 1, 10, 0, 0, VariogramProblem::nonPositiveAlfa, "ALFA"},
        {6, 1, 10, 0, std::nanf(""), VariogramProblem::nonPositiveAlfa, "ALFA"},
        {1, 0, 0, 0, 0, VariogramProblem::none, ""},  // directional spherical: no A1
        {8, 0, 0, 0, 0, VariogramProblem::nonPositiveA1, "A1"},
    };
    for (const Case& c : cases) {
        // The case overwrites the parameters under test; CO, C1 and C2 keep their usable values,
        // so they cannot be the cause of a reported problem.
        Settings settings = isotropicSettings(c.model);
        settings.ISOMOD = c.isomod;
        settings.A1 = c.A1;
        settings.A2 = c.A2;
        settings.ALFA = c.ALFA;
        const auto model = kestro::engine::modelSettingsFrom(settings);
        // The choice of model is checked first and the parameters only if it can be used. For an
        // unknown code or a missing directional form, the problem reported is therefore the
        // choice, whatever the parameters are.
        VariogramProblem problem = kestro::engine::checkVariogramChoice(settings);
        if (problem == VariogramProblem::none) {
            problem = kestro::engine::checkModelParameters(model, c.isomod == 1);
        }
        EXPECT_EQ(problem, c.expected) << "model " << c.model << " ISOMOD " << c.isomod;
        const std::string message = kestro::engine::variogramProblemMessage(problem, model);
        // An empty inMessage stands for no problem and so for an empty message. This line is what
        // checks that, since the find below succeeds for an empty string in any message.
        EXPECT_EQ(message.empty(), c.inMessage.empty());
        EXPECT_NE(message.find(c.inMessage), std::string::npos) << message;
    }
}

}  // namespace
