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
    constexpr FixedField(int width, int decimals)
        : m_width(width), m_decimals(decimals), m_surelyHeld(surelyHeld(width - decimals - 2)) {}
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
    // Far enough below the largest negative magnitude that no rounding
    // reaches it; nearer the limits the formatter itself decides.
    static constexpr double kSurelyHeldShare = 0.9;
    // The magnitude below which a value fits whatever its rounding, for a
    // field with at least one column before the point of a negative value;
    // 0 for a narrower one.
    static constexpr double surelyHeld(int negativeWhole) {
        if (negativeWhole < 1) return 0.0;
        double limit = kSurelyHeldShare;
        for (int digit = 0; digit < negativeWhole; ++digit) limit *= 10.0;
        return limit;
    }

    int m_width;
    int m_decimals;
    double m_surelyHeld;
};

}  // namespace kestro::numeric
