/*
 * Fills the part above the diagonal of a square matrix of variogram values, one column of MAXPTS
 * slots per neighbour, and copies the pairs that the previous fill already held. Two sets of
 * buffers take turns: each fill swaps them, matches the new neighbours to the old ones by point
 * number and coordinates, then copies or computes each pair. It ends by sorting the point numbers,
 * because the next fill finds its old neighbours by binary search.
 */
#include "engine/core/kriging/pair_gamma_cache.hpp"

#include <algorithm>

#include "engine/core/kriging/point_gamma64.hpp"

namespace kestro::engine {

PairGammaCache::PairGammaCache(std::int32_t MAXPTS)
    : m_capacity(static_cast<std::size_t>(std::max(MAXPTS, 1))),
      m_values(m_capacity * m_capacity), m_previous(m_capacity * m_capacity),
      m_byPoint(m_capacity), m_previousByPoint(m_capacity), m_x(m_capacity), m_y(m_capacity),
      m_previousX(m_capacity), m_previousY(m_capacity), m_x64(m_capacity), m_y64(m_capacity),
      m_previousX64(m_capacity), m_previousY64(m_capacity), m_previousPosition(m_capacity) {}

void PairGammaCache::fill(const PointGammaSettings& model, bool reuse, std::span<const float> X,
                          std::span<const float> Y, std::span<const double> X64,
                          std::span<const double> Y64, std::span<const std::int32_t> LIST,
                          std::int32_t NUM) {
    // The swap exchanges storage without copying values. Nothing is resized here, so NUM must not
    // exceed the MAXPTS given to the constructor.
    std::swap(m_values, m_previous);
    std::swap(m_x64, m_previousX64);
    std::swap(m_y64, m_previousY64);
    std::swap(m_byPoint, m_previousByPoint);
    std::swap(m_x, m_previousX);
    std::swap(m_y, m_previousY);
    const auto count = static_cast<std::size_t>(NUM);
    const auto previousCount = static_cast<std::size_t>(reuse ? m_previousCount : 0);
    // Without reuse the searched range is empty, so no neighbour gets an old position and each
    // pair is computed afresh.
    const auto previousEnd = m_previousByPoint.begin() + static_cast<std::ptrdiff_t>(previousCount);
    for (std::size_t i = 0; i < count; ++i) {
        const auto point = static_cast<std::size_t>(LIST[i]);
        m_byPoint[i] = {LIST[i], static_cast<std::int32_t>(i)};
        m_x[i] = X[point];
        m_y[i] = Y[point];
        m_x64[i] = X64[i];
        m_y64[i] = Y64[i];
        // Position -1 sorts before the real positions, so the search lands on this point number's
        // entry if there is one.
        const auto found = std::lower_bound(m_previousByPoint.begin(), previousEnd,
                                            std::pair{LIST[i], std::int32_t{-1}});
        std::int32_t previous = -1;
        if (found != previousEnd && found->first == LIST[i]) {
            const auto at = static_cast<std::size_t>(found->second);
            if (m_previousX[at] == m_x[i] && m_previousY[at] == m_y[i] && m_previousX64[at] == m_x64[i] &&
                m_previousY64[at] == m_y64[i])
                previous = found->second;
        }
        m_previousPosition[i] = previous;
    }
    const Gamma64 gamma64(model);
    for (std::size_t k = 0; k < count; ++k) {
        const std::int32_t oldK = m_previousPosition[k];
        PairValue* column = m_values.data() + k * m_capacity;
        for (std::size_t i = 0; i < k; ++i) {
            const std::int32_t oldI = m_previousPosition[i];
            if (oldK >= 0 && oldI >= 0) {
                // Two shared neighbours may have changed places since the last fill, and only rows
                // above the diagonal hold values: old positions 5 and 2 are read at row 2, column
                // 5.
                const auto low = static_cast<std::size_t>(std::min(oldI, oldK));
                const auto high = static_cast<std::size_t>(std::max(oldI, oldK));
                column[i] = m_previous[low + high * m_capacity];
            } else {
                const float gamma = pointToPointGamma(model, m_x[i], m_y[i], m_x[k], m_y[k]);
                const double exact = gamma64(m_x64[i], m_y64[i], m_x64[k], m_y64[k]);
                // Subtracting in 64 bits before rounding keeps the small difference, which 32-bit
                // operands would lose.
                column[i] = {gamma, static_cast<float>(exact - static_cast<double>(gamma))};
            }
        }
    }
    std::sort(m_byPoint.begin(), m_byPoint.begin() + static_cast<std::ptrdiff_t>(count));
    m_previousCount = NUM;
}

}  // namespace kestro::engine
