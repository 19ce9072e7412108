// The pair values kept from one kriging system to the next: every value read
// back equals the model computed afresh for the pair, across overlapping
// lists, a list in another order, data reordered under the same point numbers
// and a model that must not be reused.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/kriging/pair_gamma_cache.hpp"
#include "engine/testing/kriging_test_support.hpp"

namespace kestro::engine {
namespace {

void expectFresh(const PairGammaCache& cache, const PointGammaSettings& model, const std::vector<float>& X,
                 const std::vector<float>& Y, const std::vector<std::int32_t>& list) {
    for (std::size_t k = 0; k < list.size(); ++k)
        for (std::size_t i = 0; i < k; ++i) {
            const auto a = static_cast<std::size_t>(list[i]), b = static_cast<std::size_t>(list[k]);
            EXPECT_EQ(cache.at(static_cast<std::int32_t>(i), static_cast<std::int32_t>(k)),
                      pointToPointGamma(model, X[a], Y[a], X[b], Y[b]))
                << "pair " << i << ", " << k;
        }
}

TEST(PairGammaCache, ValuesEqualTheModelForEveryPair) {
    const PointGammaSettings spherical = testing::isotropicModel(fit::kSpherical, 0.1f, 1.0f, 7.0f);
    const PointGammaSettings steeper = testing::isotropicModel(fit::kSpherical, 0.1f, 2.0f, 3.0f);
    std::vector<float> X{0, 1, 2, 3, 4, 5, 6, 7}, Y{0, 2, 1, 3, 5, 4, 7, 6};
    PairGammaCache cache(6);
    const auto fill = [&](const PointGammaSettings& model, bool reuse, const std::vector<std::int32_t>& list) {
        cache.fill(model, reuse, X, Y, list, static_cast<std::int32_t>(list.size()));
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
