#include "engine/core/passes/out_of_reach.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/prediction/prediction_points.hpp"

namespace kestro::engine {

namespace {

// Reach beyond the radius for the 32-bit rounding of distances: a datum this
// much farther than the radius can never be found.
constexpr double kReachMargin = 1.001;

// How far a directional search may reach, as a multiple of its radius: its
// distance is the plain one times a factor of at least min(q, 1/q),
// q = sqrt(PCOS / PSIN). Nothing when the factor is not a positive number.
double stretch(const SearchShape& shape) {
    if (shape.circular) return 1.0;
    const double q = std::sqrt(static_cast<double>(shape.PCOS) / static_cast<double>(shape.PSIN));
    if (!(std::isfinite(q) && q > 0.0)) return 0.0;
    return std::max(q, 1.0 / q);
}

// The first index in [0, count) where a non-decreasing test turns true, or count.
template <typename Test>
std::int64_t firstWhere(std::int64_t count, Test test) {
    std::int64_t low = 0, high = count;
    while (low < high) {
        const std::int64_t middle = low + (high - low) / 2;
        if (test(middle)) high = middle;
        else low = middle + 1;
    }
    return low;
}

}  // namespace

OutOfReach::OutOfReach(const Rectangle& interpolation, float DSTINC, std::int64_t rows, std::int64_t columns,
                       const Rectangle& data, float radius, const SearchShape& shape) {
    const double reach = static_cast<double>(radius) * stretch(shape) * kReachMargin;
    if (!(std::isfinite(reach) && reach > 0.0) || rows <= 0 || columns <= 0) return;
    m_active = true;
    m_columns = columns;
    m_points = rows * columns;
    // The grid's coordinates as the passes compute them: y falls row by row, x grows column by column.
    const auto y = [&](std::int64_t row) {
        return static_cast<double>(regularGridPoint(interpolation, DSTINC, row, 0).y);
    };
    const auto x = [&](std::int64_t column) {
        return static_cast<double>(regularGridPoint(interpolation, DSTINC, 0, column).x);
    };
    const double top = static_cast<double>(data.yHigh) + reach, bottom = static_cast<double>(data.yLow) - reach;
    const double left = static_cast<double>(data.xLow) - reach, right = static_cast<double>(data.xHigh) + reach;
    m_firstRow = firstWhere(rows, [&](std::int64_t r) { return y(r) <= top; });
    m_lastRow = firstWhere(rows, [&](std::int64_t r) { return y(r) < bottom; }) - 1;
    m_firstColumn = firstWhere(columns, [&](std::int64_t c) { return x(c) >= left; });
    m_lastColumn = firstWhere(columns, [&](std::int64_t c) { return x(c) > right; }) - 1;
    m_allOut = m_firstRow > m_lastRow || m_firstColumn > m_lastColumn;
}

std::int64_t OutOfReach::runFrom(std::int64_t k, std::int64_t limit) const {
    if (!m_active || limit <= 0) return 0;
    const std::int64_t at = k - 1;
    std::int64_t next = m_points;  // the first point in reach from `at` on
    if (!m_allOut) {
        const std::int64_t row = at / m_columns, column = at % m_columns;
        if (row < m_firstRow) next = m_firstRow * m_columns + m_firstColumn;
        else if (row > m_lastRow) next = m_points;
        else if (column < m_firstColumn) next = row * m_columns + m_firstColumn;
        else if (column <= m_lastColumn) next = at;
        else next = row < m_lastRow ? (row + 1) * m_columns + m_firstColumn : m_points;
    }
    return std::clamp<std::int64_t>(next - at, 0, limit);
}

}  // namespace kestro::engine
