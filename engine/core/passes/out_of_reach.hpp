#pragma once
// The points of a regular grid that no datum can reach in a radius pass,
// found by rows and columns instead of one search per point: a grid far
// larger than the data (a rectangle of 2^31 by 1000 at a spacing of 50 holds
// 9E8 points) otherwise spends its first pass searching and deferring every
// point above the data, one at a time, before it kriges its first point.
#include <cstdint>

#include "engine/core/data/data_set.hpp"
#include "engine/core/search/search_shape.hpp"

namespace kestro::engine {

class OutOfReach {
public:
    // Nothing is out of reach: every point is searched.
    OutOfReach() = default;
    // The grid's points (rows from the top of `interpolation` at `DSTINC`)
    // farther than `radius` from the data's rectangle in x or in y, with the
    // stretch a directional search may give.
    OutOfReach(const Rectangle& interpolation, float DSTINC, std::int64_t rows, std::int64_t columns,
               const Rectangle& data, float radius, const SearchShape& shape);

    // How many consecutive points from point number k (1-based, row by row)
    // lie out of reach, at most `limit`; 0 when point k may have neighbours.
    std::int64_t runFrom(std::int64_t k, std::int64_t limit) const;

private:
    bool m_active = false;
    bool m_allOut = false;
    std::int64_t m_columns = 0, m_points = 0;
    // The band of rows and columns in reach (0-based, inclusive).
    std::int64_t m_firstRow = 0, m_lastRow = -1, m_firstColumn = 0, m_lastColumn = -1;
};

}  // namespace kestro::engine
