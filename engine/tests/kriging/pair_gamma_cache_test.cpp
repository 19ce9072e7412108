// The pair values kept from one kriging system to the next: every value read
// back, and its error against the 64-bit value, equals the model computed
// afresh for the pair, across overlapping lists, a list in another order,
// data reordered under the same point numbers and a model that must not be
// reused.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/kriging/pair_gamma_cache.hpp"
#include "engine/core/kriging/point_gamma64.hpp"
#include "engine/testing/kriging_test_support.hpp"

namespace kestro::engine {
namespace {

// The 64-bit coordinates of point p: its 32-bit ones and a part that no
// 32-bit real near them holds.
double fine(float coordinate, std::size_t p) { return coordinate + 1E-9 * static_cast<double>(p + 1); }

void expectFresh(const PairGammaCache& cache, const PointGammaSettings& model, const std::vector<float>& X,
                 const std::vector<float>& Y, const std::vector<std::int32_t>& list) {
    for (std::size_t k = 0; k < list.size(); ++k)
        for (std::size_t i = 0; i < k; ++i) {
            const auto a = static_cast<std::size_t>(list[i]), b = static_cast<std::size_t>(list[k]);
            const float gamma = pointToPointGamma(model, X[a], Y[a], X[b], Y[b]);
            const auto row = static_cast<std::int32_t>(i), column = static_cast<std::int32_t>(k);
            EXPECT_EQ(cache.at(row, column), gamma) << "pair " << i << ", " << k;
            const double exact = pointToPointGamma64(model, fine(X[a], a), fine(Y[a], a), fine(X[b], b), fine(Y[b], b));
            EXPECT_EQ(cache.error(row, column), static_cast<float>(exact - gamma)) << "pair " << i << ", " << k;
            EXPECT_EQ(cache.column(column)[i].error, cache.error(row, column));
        }
}

TEST(PairGammaCache, ValuesEqualTheModelForEveryPair) {
    const PointGammaSettings spherical = testing::isotropicModel(fit::kSpherical, 0.1f, 1.0f, 7.0f);
    const PointGammaSettings steeper = testing::isotropicModel(fit::kSpherical, 0.1f, 2.0f, 3.0f);
    std::vector<float> X{0, 1, 2, 3, 4, 5, 6, 7}, Y{0, 2, 1, 3, 5, 4, 7, 6};
    PairGammaCache cache(6);
    const auto fill = [&](const PointGammaSettings& model, bool reuse, const std::vector<std::int32_t>& list) {
        std::vector<double> X64, Y64;  // by neighbour position
        for (const std::int32_t point : list) {
            const auto p = static_cast<std::size_t>(point);
            X64.push_back(fine(X[p], p));
            Y64.push_back(fine(Y[p], p));
        }
        cache.fill(model, reuse, X, Y, X64, Y64, list, static_cast<std::int32_t>(list.size()));
        expectFresh(cache, model, X, Y, list);
    };
    fill(spherical, true, {0, 1, 2, 3});
    fill(spherical, true, {2, 4, 1, 5, 3});  // three shared, in another order
    fill(spherical, true, {5, 4, 3, 2, 1, 0});
    // The data reordered under the same point numbers.
    std::swap(X[1], X[6]);
    std::swap(Y[1], Y[6]);
    fill(spherical, true, {0, 1, 2, 6});
    // Another model: nothing may be taken over.
    fill(steeper, false, {0, 1, 2, 6});
    fill(steeper, true, {6, 1});
}

}  // namespace
}  // namespace kestro::engine
