/*
 * Tells whether an Fw.d field can show a value and spells out the field's limits, leaving close
 * cases to formatF itself.
 */
#include "platform/numeric/fixed_field.hpp"

#include <algorithm>
#include <cmath>

#include "platform/numeric/edit_format.hpp"

namespace kestro::numeric {

namespace {

// All nines in `whole` columns before the point and `decimals` after it.
std::string nines(int whole, int decimals) {
    // The clamp keeps a negative count from turning into a huge size.
    return std::string(static_cast<std::size_t>(std::max(whole, 0)), '9') + "." +
           std::string(static_cast<std::size_t>(std::max(decimals, 0)), '9');
}

}  // namespace

std::string FixedField::descriptor() const {
    return "F" + std::to_string(m_width) + "." + std::to_string(m_decimals);
}

bool FixedField::holds(double value) const {
    if (!std::isfinite(value)) return false;
    // Spares the formatting of small values: for F6.2 the bound is 90, so 95.0 goes on to formatF.
    if (std::fabs(value) < m_surelyHeld) return true;
    return formatF(value, m_width, m_decimals).front() != '*';
}

// F6.2 gives 999.99 here and -99.99 below, where the sign takes a column.
std::string FixedField::largestText() const { return nines(m_width - m_decimals - 1, m_decimals); }

std::string FixedField::smallestText() const { return "-" + nines(m_width - m_decimals - 2, m_decimals); }

}  // namespace kestro::numeric
