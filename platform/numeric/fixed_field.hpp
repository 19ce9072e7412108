#pragma once
// What an Fw.d field can write: a value whose rounded digits take more than
// w columns is written as w asterisks, so a reader of the file gets no number.
// A value that is not negative has w - d - 1 columns for the digits before
// the point, a negative one w - d - 2 (one for the sign): F18.5 writes from
// -99999999999.99999 to 999999999999.99999.
#include <string>

namespace kestro::numeric {

class FixedField {
public:
    constexpr FixedField(int width, int decimals) : m_width(width), m_decimals(decimals) {}
    constexpr int width() const { return m_width; }
    constexpr int decimals() const { return m_decimals; }

    // "F18.5"
    std::string descriptor() const;
    // Whether the field writes `value` as a number (never for NaN or an infinity).
    bool holds(double value) const;
    // The largest and the smallest number the field writes, as it writes them:
    // "999999999999.99999", "-99999999999.99999".
    std::string largestText() const;
    std::string smallestText() const;

private:
    int m_width;
    int m_decimals;
};

}  // namespace kestro::numeric
