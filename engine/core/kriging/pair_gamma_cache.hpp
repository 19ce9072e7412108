#pragma once
// The variogram values between the neighbours of the last kriging system,
// kept so that the next system takes the values of the pairs both share
// instead of computing them again: consecutive prediction points mostly keep
// their neighbours. Only for a fixed isotropic model, whose value for a pair
// does not depend on the order of its two points.
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/kriging/point_gamma.hpp"

namespace kestro::engine {

class PairGammaCache {
public:
    explicit PairGammaCache(std::int32_t MAXPTS);

    // Fills `gammas` (by columns of `capacity` rows, upper triangle i < k) with
    // the values between the neighbours LIST[0..NUM), taking those of the last
    // call's pairs where it can (`reuse`: the model is the same as then).
    void fill(const PointGammaSettings& model, bool reuse, std::span<const float> X,
              std::span<const float> Y, std::span<const std::int32_t> LIST, std::int32_t NUM);

    // The value between neighbours i < k of the last fill.
    float at(std::int32_t i, std::int32_t k) const {
        return m_gammas[static_cast<std::size_t>(i) + static_cast<std::size_t>(k) * m_capacity];
    }

private:
    std::size_t m_capacity;
    std::vector<float> m_gammas, m_previous;
    // The last fill's neighbours as (point number, position), by point number.
    std::vector<std::pair<std::int32_t, std::int32_t>> m_byPoint, m_previousByPoint;
    // The neighbours' coordinates by position: a value is taken only for the
    // same coordinates (the data may have been reordered since).
    std::vector<float> m_x, m_y, m_previousX, m_previousY;
    std::vector<std::int32_t> m_previousPosition;  // of each new neighbour, -1 when new
    std::int32_t m_previousCount = 0;
};

}  // namespace kestro::engine
