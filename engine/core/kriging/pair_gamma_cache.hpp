#pragma once
// The variogram values between the neighbours of the last kriging system,
// kept so that the next system takes the values of the pairs both share
// instead of computing them again: consecutive prediction points mostly keep
// their neighbours. Only for a fixed isotropic model, whose value for a pair
// does not depend on the order of its two points. Beside each 32-bit value it
// keeps that value's error: the 64-bit value from the 64-bit coordinates less
// the 32-bit one.
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/kriging/point_gamma.hpp"

namespace kestro::engine {

// A pair's 32-bit value and its 64-bit value less it, rounded to 32 bits
// (which keeps the error's own leading digits, all that is needed of it).
struct PairValue {
    float gamma = 0;
    float error = 0;
};

class PairGammaCache {
public:
    explicit PairGammaCache(std::int32_t MAXPTS);

    // Fills the values between the neighbours LIST[0..NUM) and their errors,
    // taking those of the last call's pairs where it can (`reuse`: the model
    // is the same as then). X64 and Y64 are the coordinates in 64 bits, by
    // neighbour position (not by point number).
    void fill(const PointGammaSettings& model, bool reuse, std::span<const float> X,
              std::span<const float> Y, std::span<const double> X64, std::span<const double> Y64,
              std::span<const std::int32_t> LIST, std::int32_t NUM);

    // The value between neighbours i < k of the last fill.
    float at(std::int32_t i, std::int32_t k) const { return value(i, k).gamma; }
    // Its error.
    float error(std::int32_t i, std::int32_t k) const { return value(i, k).error; }
    // Column k of the values and errors, rows 0..k-1.
    const PairValue* column(std::int32_t k) const { return m_values.data() + static_cast<std::size_t>(k) * m_capacity; }
    // The columns' distance apart.
    std::size_t stride() const { return m_capacity; }

private:
    std::size_t m_capacity;
    const PairValue& value(std::int32_t i, std::int32_t k) const {
        return m_values[static_cast<std::size_t>(i) + static_cast<std::size_t>(k) * m_capacity];
    }

    std::vector<PairValue> m_values, m_previous;
    // The last fill's neighbours as (point number, position), by point number.
    std::vector<std::pair<std::int32_t, std::int32_t>> m_byPoint, m_previousByPoint;
    // The neighbours' coordinates by position: a value is taken only for the
    // same coordinates (the data may have been reordered since).
    std::vector<float> m_x, m_y, m_previousX, m_previousY;
    std::vector<double> m_x64, m_y64, m_previousX64, m_previousY64;
    std::vector<std::int32_t> m_previousPosition;  // of each new neighbour, -1 when new
    std::int32_t m_previousCount = 0;
};

}  // namespace kestro::engine
