// The 64-bit variogram values against closed forms worked in long double:
// every model, the directional family, the block averages by brute force, and
// the small separations where 1 - exp(-t) cancels in 32 bits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/kriging/point_gamma.hpp"
#include "engine/core/kriging/point_gamma64.hpp"
#include "engine/core/settings/variogram_settings.hpp"
#include "engine/testing/kriging_test_support.hpp"

namespace kestro::engine {
namespace {

using Long = long double;

// 1 - exp(-t) in long double without cancellation.
Long rising(Long t) { return -std::expm1(t * -1.0L); }

// The models in long double, from the definitions.
Long referenceGamma(const fit::ModelSettings& m, Long h) {
    // The float parameters widen to long double unchanged, so the reference starts from the same
    // numbers as the code under test: 0.1f enters as the float nearest 0.1, not as 0.1 itself.
    const Long C0 = m.CO, C1 = m.C1, A1 = m.A1, ALFA = m.ALFA, C2 = m.C2, A2 = m.A2;
    const Long t = h / A1;
    // At s = 1 the polynomial gives 1.5 - 0.5 = 1, so it meets the sill without a step.
    const auto spherical = [](Long s) { return s < 1 ? 1.5L * s - 0.5L * s * s * s : 1.0L; };
    switch (m.MODTYP) {
    case fit::kSpherical: return C0 + C1 * spherical(t);
    case fit::kExponential: return C0 + C1 * rising(t);
    case fit::kGaussian: return C0 + C1 * rising(t * t);
    case fit::kLinearWithSill: return C0 + C1 * (t < 1 ? t : 1.0L);
    case fit::kStable: return C0 + C1 * rising(std::pow(t, ALFA));
    // (1 + t^2)^-ALFA is written as an exponential so that rising applies, and log1p keeps a t^2
    // far below 1. With ALFA = 0.7 and t = 1 the bracket is 1 - 2^-0.7, about 0.384.
    case fit::kGeneralisedCauchy: return C0 + C1 * rising(ALFA * std::log1p(t * t));
    case fit::kDoubleSpherical: return C0 + C1 * spherical(t) + C2 * spherical(h / A2);
    case fit::kDoubleExponential: return C0 + C1 * rising(t) + C2 * rising(h / A2);
    // A comparison with NaN is false, so the caller's EXPECT_LE fails for a model that has no
    // reference here.
    default: return NAN;
    }
}

TEST(PointGamma64, ModelsAgreeWithTheirDefinitionsDownToSmallSeparations) {
    struct Case {
        std::string name;
        fit::ModelSettings model;
    };
    const std::vector<Case> cases{
        {"Spherical", {fit::kSpherical, 0.1f, 2.0f, 300.0f, 0, 0, 0}},
        {"Exponential", {fit::kExponential, 0.0f, 1.5f, 1E5f, 0, 0, 0}},
        {"Gaussian", {fit::kGaussian, 1E-6f, 0.6f, 500.0f, 0, 0, 0}},
        {"LinearWithSill", {fit::kLinearWithSill, 0.2f, 1.0f, 40.0f, 0, 0, 0}},
        {"Stable", {fit::kStable, 0.0f, 1.0f, 80.0f, 0, 0, 1.5f}},
        {"GeneralisedCauchy", {fit::kGeneralisedCauchy, 0.0f, 1.0f, 80.0f, 0, 0, 0.7f}},
        {"DoubleSpherical", {fit::kDoubleSpherical, 0.05f, 1.0f, 50.0f, 0.5f, 400.0f, 0}},
        {"DoubleExponential", {fit::kDoubleExponential, 0.0f, 1.0f, 50.0f, 0.5f, 4E4f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 260 lies between the two ranges of DoubleSpherical, 50 and 400, so one term is at its
        // sill while the other still rises; 3000 is past the range of every bounded model in the
        // list.
        for (const double h : {1E-3, 0.37, 12.5, 49.0, 260.0, 3000.0}) {
            const Long expected = referenceGamma(c.model, h);
            const double got = modelGamma64(c.model, h);
            // The bound is relative because some values are tiny: the exponential case at 1E-3 is
            // about 1.5E-8, where an absolute 1E-14 would let errors in the seventh digit pass.
            EXPECT_LE(std::abs(static_cast<Long>(got) - expected), 1E-14L * expected) << h;
        }
    }
}

// An exponential range 10^5 times the separation: the 32-bit value keeps
// about three digits, the 64-bit one all but the last.
TEST(PointGamma64, SmallSeparationsKeepTheirDigits) {
    const PointGammaSettings settings = testing::isotropicModel(fit::kExponential, 0.0f, 1.0f, 1E5f);
    const Long expected = referenceGamma(settings.model, 1.0L);
    const double got = pointToPointGamma64(settings, 10.0, 20.0, 11.0, 20.0);
    const float single = pointToPointGamma(settings, 10.0f, 20.0f, 11.0f, 20.0f);
    EXPECT_LE(std::abs(static_cast<Long>(got) - expected), 1E-14L * expected);
    // A lower bound on the 32-bit error shows that the case does cancel: floats just below 1 are
    // about 6E-8 apart, while the value sought is about 1E-5.
    EXPECT_GT(std::abs(static_cast<Long>(single) - expected), 1E-5L * expected);
    // Closer than the coincidence distance: one point.
    EXPECT_EQ(pointToPointGamma64(settings, 10.0, 20.0, 10.0 + 5E-7, 20.0), 0.0);
}

TEST(PointGamma64, ManyPairsOfOneModelGiveThePairsValues) {
    for (const std::int32_t MODTYP : {1, 2, 3, 4, 5, 6, 8, 9}) {
        fit::ModelSettings model{MODTYP, 0.01f, 1.0f, 30.0f, 0.4f, 90.0f, 1.2f};
        const PointGammaSettings settings = withModel(PointGammaSettings{}, model);
        const Gamma64 many(settings);
        // 0 and 4E-7 fall under the coincidence distance, 29 and 31 lie on either side of A1 = 30,
        // and 200 is past A2 = 90 as well.
        for (const double h : {0.0, 4E-7, 0.5, 29.0, 31.0, 200.0}) {
            // (0.6, 0.8) has length 1, so the two points are h apart up to rounding, on a line
            // parallel to neither axis.
            const double one = pointToPointGamma64(settings, 3.0, 4.0, 3.0 + 0.6 * h, 4.0 + 0.8 * h);
            // The 1 in the bound leaves an absolute 1E-15 where the value itself is 0, as it is
            // for coincident points.
            EXPECT_NEAR(many(3.0, 4.0, 3.0 + 0.6 * h, 4.0 + 0.8 * h), one, 1E-15 * (1.0 + one)) << MODTYP << " " << h;
        }
    }
}

// PSIN = PCOS = a makes every directional model the isotropic one of range a.
TEST(PointGamma64, DirectionalModelsWithEqualParametersAreIsotropic) {
    struct Case {
        std::int32_t directional, isotropic;
    };
    for (const Case c : {Case{kDirectionalSpherical, fit::kSpherical}, Case{kDirectionalExponential, fit::kExponential},
                         Case{kDirectionalGaussian, fit::kGaussian}}) {
        for (const bool burgess : {false, true}) {
            // A1 is 1 here and the range 25 enters through PSIN and PCOS alone. A directional
            // model that took A1 for its range would be at its sill at separation 11, and the
            // comparison would fail.
            PointGammaSettings directional = testing::isotropicModel(c.directional, 0.1f, 1.0f, 1.0f);
            directional.isotropic = false;
            directional.burgessForm = burgess;
            directional.PHI = 0.4f;
            directional.PSIN = directional.PCOS = 25.0f;
            const PointGammaSettings isotropic = testing::isotropicModel(c.isotropic, 0.1f, 1.0f, 25.0f);
            for (const double angle : {0.0, 0.7, 1.5707963267948966, 2.9}) {
                const double dx = 11.0 * std::cos(angle), dy = 11.0 * std::sin(angle);
                EXPECT_NEAR(pointToPointGamma64(directional, dx, dy, 0, 0), pointToPointGamma64(isotropic, dx, dy, 0, 0),
                            1E-14)
                    << c.directional << " " << burgess << " " << angle;
            }
        }
    }
}

// The block averages against brute force over the discretisation points, an
// anisotropic model included (the pairs' directions count).
TEST(PointGamma64, BlockAveragesAgreeWithBruteForce) {
    PointGammaSettings directional = testing::isotropicModel(kDirectionalSpherical, 0.05f, 1.0f, 1.0f);
    directional.isotropic = false;
    directional.PHI = 0.3f;
    directional.PSIN = 6.0f;
    directional.PCOS = 14.0f;
    const PointGammaSettings isotropic = testing::isotropicModel(fit::kGaussian, 0.05f, 1.0f, 9.0f);
    // The cast gives both pointers the same const type; the braced list could not be deduced from
    // a const and a non-const pointer.
    for (const PointGammaSettings* settings : {&isotropic, static_cast<const PointGammaSettings*>(&directional)}) {
        for (const std::int32_t NEST : {1, 2, 5, 8}) {
            // The block average takes no position, as the variogram depends on coordinate
            // differences, so a block at the origin stands for one anywhere.
            const auto points = testing::blockPoints({0, 0}, 4.0, 3.0, NEST);
            long double sum = 0;
            std::size_t pairs = 0;
            for (std::size_t p = 0; p < points.size(); ++p)
                for (std::size_t q = 0; q < points.size(); ++q)
                    if (p != q) {
                        // A point paired with itself is left out of both the sum and the count:
                        // four points give 12 ordered pairs, not 16.
                        sum += pointToPointGamma64(*settings, points[p].x, points[p].y, points[q].x, points[q].y);
                        ++pairs;
                    }
            const double brute = pairs == 0 ? 0.0 : static_cast<double>(sum / pairs);
            EXPECT_NEAR(blockToBlockGamma64(*settings, 4.0f, 3.0f, NEST), brute, 1E-13) << NEST;

            const auto around = testing::blockPoints({7.5, -2.25}, 4.0, 3.0, NEST);
            long double toPoint = 0;
            // Here the mean is over every discretisation point, with none left out.
            for (const auto& q : around) toPoint += pointToPointGamma64(*settings, 1.0, 2.0, q.x, q.y);
            EXPECT_NEAR(pointToBlockGamma64(*settings, 1.0, 2.0, 7.5, -2.25, 4.0f, 3.0f, NEST),
                        static_cast<double>(toPoint / around.size()), 1E-13)
                << NEST;
        }
    }
}

}  // namespace
}  // namespace kestro::engine
