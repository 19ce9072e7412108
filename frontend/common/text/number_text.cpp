#include "frontend/common/text/number_text.hpp"

#include <charconv>
#include <limits>

#include "platform/numeric/free_format_reader.hpp"

namespace kestro::frontend {

namespace {

// Up to this many significant digits are written; the 16th and 17th digits of
// a double are noise for values typed into a window.
constexpr int kSignificantDigits = 15;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isIgnoredBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The leading number's characters, blanks removed, the exponent letter as 'e'.
std::string leadingNumberText(std::string_view text) {
    std::string compact;
    for (char c : text)
        if (!isIgnoredBlank(c)) compact += c;
    std::string number;
    std::size_t i = 0;
    if (i < compact.size() && (compact[i] == '+' || compact[i] == '-')) number += compact[i++];
    bool anyDigit = false;
    while (i < compact.size() && isDigit(compact[i])) { number += compact[i++]; anyDigit = true; }
    if (i < compact.size() && compact[i] == '.') {
        number += compact[i++];
        while (i < compact.size() && isDigit(compact[i])) { number += compact[i++]; anyDigit = true; }
    }
    if (!anyDigit) return {};
    if (i < compact.size() && (compact[i] == 'e' || compact[i] == 'E' || compact[i] == 'd' || compact[i] == 'D')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < compact.size() && (compact[j] == '+' || compact[j] == '-')) exponent += compact[j++];
        if (j < compact.size() && isDigit(compact[j])) {
            while (j < compact.size() && isDigit(compact[j])) exponent += compact[j++];
            number += exponent;
        }
    }
    return number;
}

}  // namespace

double numberOfText(std::string_view text) {
    const std::string number = leadingNumberText(text);
    if (number.empty()) return 0.0;
    // The leading number is always well formed, so the reader refuses it only
    // for a magnitude beyond the double range; one below it reads as 0.
    double value = 0.0;
    if (numeric::parseReal(number, value)) return value;
    const double infinity = std::numeric_limits<double>::infinity();
    return number.front() == '-' ? -infinity : infinity;
}

bool isNumberText(std::string_view text) {
    std::size_t nonBlank = 0;
    for (char c : text)
        if (!isIgnoredBlank(c)) ++nonBlank;
    const std::string number = leadingNumberText(text);
    if (number.empty()) return false;
    // The leading number holds one character for each it took from the text.
    return number.size() == nonBlank;
}

namespace {

// Digits of a 32-bit value that are not noise.
constexpr int kSingleSignificantDigits = 7;

template <class Real>
std::string bareText(Real value, int significantDigits) {
    if (value == Real(0)) return "0";  // also -0
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, significantDigits);
    std::string text(buffer, result.ptr);
    for (char& c : text)
        if (c == 'e') c = 'E';
    // No zero before the point: "0.25" -> ".25", "-0.5" -> "-.5".
    if (text.rfind("0.", 0) == 0) text.erase(0, 1);
    else if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
    return text;
}

std::string withSignBlank(std::string text) {
    if (text.front() != '-') text.insert(text.begin(), ' ');
    return text + ' ';
}

}  // namespace

std::string bareNumberText(double value) { return bareText(value, kSignificantDigits); }

std::string numberText(double value) { return withSignBlank(bareNumberText(value)); }

std::string singleNumberText(float value) { return withSignBlank(bareText(value, kSingleSignificantDigits)); }

}  // namespace kestro::frontend
