/*
 * Resets a fit's options and allocates its zero-filled point arrays once their capacity is
 * checked.
 */
#include "engine/fit/marq_block.hpp"

#include <stdexcept>

namespace kestro::fit {

// Assigning through the base leaves fields declared in MARQ_BLOCK itself untouched.
void MQDFLT(MARQ_BLOCK& block) { static_cast<MarqOptions&>(block) = MarqOptions{}; }

MarqArrays::MarqArrays(MarqCapacity capacity) : m_capacity(capacity) {
    if (capacity.maxPoints < 1 || capacity.maxParameters < 1 ||
        capacity.maxParameters > kMarqParameterCapacity) {
        throw std::invalid_argument("MarqArrays: capacity must be at least 1 point by 1 parameter "
                                    "and at most 20 parameters");
    }
    // Converted only after the check, as a negative count would wrap to a huge size.
    const auto points = static_cast<std::size_t>(capacity.maxPoints);
    m_y.assign(points, 0.0);
    m_ySigma.assign(points, 0.0);
    m_fit.assign(points, 0.0);
    m_fitSave.assign(points, 0.0);
    // Stored column by column: with 1000 points, P(5, 2) is element 2005.
    m_jacobian.assign(points * static_cast<std::size_t>(capacity.maxParameters), 0.0);
}

}  // namespace kestro::fit
