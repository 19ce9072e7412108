#include "engine/core/matrix/condition_number.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kestro::engine {

double scaledOneNorm(std::span<const double> A, std::int32_t LDA, std::int32_t N, std::int32_t leading,
                     double blockFactor, std::span<double> COLUMNSUMS) {
    const auto order = static_cast<std::size_t>(std::max<std::int32_t>(N, 0));
    if (N < 0 || LDA < std::max<std::int32_t>(N, 1) || leading < 0 || leading > N ||
        COLUMNSUMS.size() < order ||
        (N > 0 && A.size() < static_cast<std::size_t>(LDA) * (order - 1) + order))
        return -1.0;
    const auto block = static_cast<std::size_t>(leading);
    const double borderFactor = 1.0 / blockFactor;
    std::fill_n(COLUMNSUMS.begin(), order, 0.0);
    for (std::size_t k = 0; k < order; ++k) {
        const double* column = A.data() + k * static_cast<std::size_t>(LDA);
        // Rows above the diagonal: in the block with a block column, the
        // block's factor; a border column meets block rows at factor 1.
        const double aboveFactor = k < block ? blockFactor : 1.0;
        const std::size_t blockRows = std::min(k, block);
        double sum = 0.0;
        for (std::size_t i = 0; i < blockRows; ++i) {
            const double entry = std::abs(column[i]) * aboveFactor;
            sum += entry;
            COLUMNSUMS[i] += entry;  // the same entry below the diagonal, in column i
        }
        for (std::size_t i = blockRows; i < k; ++i) {
            const double entry = std::abs(column[i]) * borderFactor;
            sum += entry;
            COLUMNSUMS[i] += entry;
        }
        COLUMNSUMS[k] += sum + std::abs(column[k]) * (k < block ? blockFactor : borderFactor);
    }
    double largest = 0.0;
    for (std::size_t k = 0; k < order; ++k) {
        // A NaN entry makes the norm NaN, never a number that looks sound.
        if (std::isnan(COLUMNSUMS[k])) return COLUMNSUMS[k];
        largest = std::max(largest, COLUMNSUMS[k]);
    }
    return largest;
}

}  // namespace kestro::engine
