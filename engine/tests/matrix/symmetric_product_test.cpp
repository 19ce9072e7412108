// The blocked symmetric product against the column-by-column dot products and
// axpys it stands for, written here in their plainest form: the same sums in
// the same order must give the same bits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "engine/core/matrix/symmetric_product.hpp"

namespace kestro::engine {
namespace {

// y(i) = dot(s(0..i, i), w(0..i)), then for each later column j an axpy of
// w(j) s(0..j-1, j) into y(0..j-1), skipped when w(j) is 0 (or, with
// `included`, every term of row i added in order of l).
std::vector<double> referenceProduct(const std::vector<double>& s, std::int32_t lda, std::int32_t n,
                                     const std::vector<double>& w, ZeroTerms zeros) {
    const auto at = [&](std::int32_t row, std::int32_t column) {
        return s[static_cast<std::size_t>(row + column * lda)];
    };
    std::vector<double> y(static_cast<std::size_t>(n));
    for (std::int32_t j = 0; j < n; ++j) {
        double dot = 0.0;
        for (std::int32_t l = 0; l <= j; ++l) dot += at(l, j) * w[static_cast<std::size_t>(l)];
        y[static_cast<std::size_t>(j)] = dot;
        const double wj = w[static_cast<std::size_t>(j)];
        if (wj == 0.0 && zeros == ZeroTerms::skippedAboveTheDiagonal) continue;
        for (std::int32_t i = 0; i < j; ++i) y[static_cast<std::size_t>(i)] += wj * at(i, j);
    }
    return y;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct ProductCase {
    const char* name;
    std::int32_t n;
    std::int32_t lda;
    int zeroEvery;        // every so many weights are 0 (0: none)
    bool infiniteAbove;   // some entries above the diagonal are infinite
};
void PrintTo(const ProductCase& c, std::ostream* out) { *out << c.name; }

class SymmetricProduct : public ::testing::TestWithParam<ProductCase> {};

TEST_P(SymmetricProduct, GivesTheBitsOfTheDotAndAxpyForm) {
    const ProductCase& c = GetParam();
    std::mt19937 generator(static_cast<std::uint32_t>(c.n * 31 + c.lda));
    std::uniform_real_distribution<double> value(-3.0, 3.0);
    std::vector<double> s(static_cast<std::size_t>(c.lda) * static_cast<std::size_t>(c.n));
    for (std::int32_t column = 0; column < c.n; ++column)
        for (std::int32_t row = 0; row <= column; ++row) {
            double v = value(generator);
            if (c.infiniteAbove && row < column && (row + column) % 7 == 0)
                v = std::numeric_limits<double>::infinity();
            s[static_cast<std::size_t>(row + column * c.lda)] = v;
            s[static_cast<std::size_t>(column + row * c.lda)] = v;
        }
    std::vector<double> w(static_cast<std::size_t>(c.n));
    for (std::int32_t l = 0; l < c.n; ++l)
        w[static_cast<std::size_t>(l)] = c.zeroEvery > 0 && l % c.zeroEvery == 1 ? 0.0 : value(generator);

    for (const ZeroTerms zeros : {ZeroTerms::included, ZeroTerms::skippedAboveTheDiagonal}) {
        const std::vector<double> expected = referenceProduct(s, c.lda, c.n, w, zeros);
        std::vector<double> y(static_cast<std::size_t>(c.n));
        symmetricBlockProduct(s.data(), c.lda, c.n, w.data(), y.data(), zeros);
        for (std::int32_t i = 0; i < c.n; ++i)
            ASSERT_TRUE(sameBits(y[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)]))
                << "row " << i << ": " << y[static_cast<std::size_t>(i)] << " against "
                << expected[static_cast<std::size_t>(i)];
    }
}

// Sizes below, at and across the kernel's block of rows; zero weights with
// infinite entries above them tell skipping from adding 0 x infinity.
INSTANTIATE_TEST_SUITE_P(
    Cases, SymmetricProduct,
    ::testing::Values(ProductCase{"one", 1, 1, 0, false}, ProductCase{"fifteen", 15, 15, 0, false},
                      ProductCase{"sixteen", 16, 16, 0, false},
                      ProductCase{"hundredOneLda120", 101, 120, 0, false},
                      ProductCase{"zeroWeights", 53, 53, 3, false},
                      ProductCase{"zeroWeightsOverInfinity", 40, 41, 2, true},
                      ProductCase{"fiveHundredOne", 501, 501, 9, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestro::engine
