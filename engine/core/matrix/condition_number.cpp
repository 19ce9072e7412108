#include "engine/core/matrix/condition_number.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/matrix/vector4.hpp"

namespace kestro::engine {
namespace {

bool validArguments(std::size_t size, std::int32_t LDA, std::int32_t N, std::int32_t leading,
                    std::size_t columnSums) {
    if (N < 0 || LDA < std::max<std::int32_t>(N, 1) || leading < 0 || leading > N) return false;
    const auto order = static_cast<std::size_t>(N);
    if (columnSums < order) return false;
    return N == 0 || size >= static_cast<std::size_t>(LDA) * (order - 1) + order;
}

Double4 magnitude4(Double4 value) { return value < 0.0 ? -value : value; }

// The leading block's column sums of magnitudes, unscaled, into COLUMNSUMS;
// with FindLargest, returns the block's largest magnitude too (a NaN entry
// shows in the sums, which the norm reports).
template <bool FindLargest>
KESTRO_HOT_PATH double blockColumnSums(const double* A, std::size_t LDA, std::size_t block, double* COLUMNSUMS) {
    std::fill_n(COLUMNSUMS, block, 0.0);
    Double4 largest4 = {};
    double largest = 0.0;
    for (std::size_t k = 0; k < block; ++k) {
        const double* column = A + k * LDA;
        // Each entry above the diagonal counts in its column and, as the
        // entry below the diagonal, in column i; four rows at a time, since
        // the order of a norm's sums does not matter.
        Double4 partial = {};
        std::size_t i = 0;
        for (; i + 4 <= k; i += 4) {
            const Double4 entry = magnitude4(load4(column + i));
            partial += entry;
            if constexpr (FindLargest) largest4 = entry > largest4 ? entry : largest4;
            store4(COLUMNSUMS + i, load4(COLUMNSUMS + i) + entry);
        }
        double sum = (partial[0] + partial[1]) + (partial[2] + partial[3]);
        for (; i <= k; ++i) {
            const double entry = std::abs(column[i]);
            if (i < k) COLUMNSUMS[i] += entry;
            sum += entry;
            if constexpr (FindLargest) largest = std::max(largest, entry);
        }
        COLUMNSUMS[k] += sum;
    }
    for (int lane = 0; lane < 4; ++lane) largest = std::max(largest, largest4[lane]);
    return largest;
}

// The whole norm once the block's sums stand unscaled in COLUMNSUMS.
double withBorder(const double* A, std::size_t LDA, std::size_t order, std::size_t block, double blockFactor,
                  double* COLUMNSUMS) {
    for (std::size_t k = 0; k < block; ++k) COLUMNSUMS[k] *= blockFactor;
    // The border's columns: block rows at factor 1, border rows at 1/blockFactor.
    const double borderFactor = 1.0 / blockFactor;
    for (std::size_t k = block; k < order; ++k) {
        const double* column = A + k * LDA;
        COLUMNSUMS[k] = 0.0;
        double sum = 0.0;
        for (std::size_t i = 0; i < k; ++i) {
            const double entry = std::abs(column[i]) * (i < block ? 1.0 : borderFactor);
            sum += entry;
            COLUMNSUMS[i] += entry;
        }
        COLUMNSUMS[k] += sum + std::abs(column[k]) * borderFactor;
    }
    double largest = 0.0;
    for (std::size_t k = 0; k < order; ++k) {
        // A NaN entry makes the norm NaN, never a number that looks sound.
        if (std::isnan(COLUMNSUMS[k])) return COLUMNSUMS[k];
        largest = std::max(largest, COLUMNSUMS[k]);
    }
    return largest;
}

}  // namespace

BlockScaledNorm normScaledByLargestEntry(std::span<const double> A, std::int32_t LDA, std::int32_t N,
                                         std::int32_t leading, std::span<double> COLUMNSUMS) {
    if (!validArguments(A.size(), LDA, N, leading, COLUMNSUMS.size())) return {-1.0, 1.0};
    const auto lda = static_cast<std::size_t>(LDA);
    const auto block = static_cast<std::size_t>(leading);
    const double largest = blockColumnSums<true>(A.data(), lda, block, COLUMNSUMS.data());
    // A block of zeros (one datum without measurement error) has nothing to scale.
    const double scale = largest > 0.0 ? largest : 1.0;
    return {withBorder(A.data(), lda, static_cast<std::size_t>(N), block, 1.0 / scale, COLUMNSUMS.data()), scale};
}

double scaledOneNorm(std::span<const double> A, std::int32_t LDA, std::int32_t N, std::int32_t leading,
                     double blockFactor, std::span<double> COLUMNSUMS) {
    if (!validArguments(A.size(), LDA, N, leading, COLUMNSUMS.size())) return -1.0;
    const auto lda = static_cast<std::size_t>(LDA);
    const auto block = static_cast<std::size_t>(leading);
    blockColumnSums<false>(A.data(), lda, block, COLUMNSUMS.data());
    return withBorder(A.data(), lda, static_cast<std::size_t>(N), block, blockFactor, COLUMNSUMS.data());
}

}  // namespace kestro::engine
