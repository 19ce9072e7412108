#pragma once
// Formatted output by edit-descriptor lists such as "(/10X,'h',4F16.4)".
//   /      ends a line (a leading "/" gives an empty line first)
//   nX     n blanks
//   '...'  text as it stands ('' inside for one apostrophe; "..." alike)
//   Iw     integer right-aligned in w columns (Iw.m: at least m digits)
//   Fw.d   real with d decimals, right-aligned in w columns
//   Ew.d   0.ddddE+nn form, right-aligned; kP (e.g. 1P) shifts k digits before the point
//   Gw.d   fixed with d significant digits in w-4 columns plus 4 blanks when
//          0.1 <= |v| < 10^d, 0 with d-1 decimals plus 4 blanks, otherwise Ew.d
//   Aw, A  text right-aligned in w columns (its first w characters when longer), or as stored
//   kP     scale factor for the following E (and G in exponent form) fields;
//          with F it multiplies the value by 10^k
//   n(...), nI5, nF10.3, n/: repeat counts. When the list ends and values remain,
//          a new line starts and the list goes on from its last parenthesised
//          group (or from its start when it has none).
// Commas between items are optional; blanks outside texts are ignored; letters
// may be in either case. When the values run out, the record ends at the next
// descriptor that needs a value.
// Values are rounded to nearest from their exact binary value, an exact half
// away from zero (F5.2 of 0.125 gives " 0.13"). A value that rounds to zero is
// written without a minus sign. F and E drop the zero before the point only
// when the field is one column short (F4.3 of 0.1 gives ".100"). E writes
// E+nn, or +nnn without the letter when the exponent has three digits.
// A value too wide for its field gives w asterisks; NaN and infinities are
// written as "NaN", "Infinity" or "Inf". Blanks after the last written
// character of a line are not written.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kestro::numeric {

using FormatValue = std::variant<std::int64_t, double, std::string>;

struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A parsed edit-descriptor list, reusable for many records.
class EditFormat {
public:
    explicit EditFormat(std::string_view descriptors);  // throws FormatError on a malformed list
    // The lines of one record, each ended by '\n'. Throws FormatError when a
    // value does not suit its descriptor (a text for I, F, E, G; a number for A;
    // a real for I) or when values remain that the list can never take.
    // Integers are accepted by F, E and G.
    std::string format(const std::vector<FormatValue>& values) const;

    struct Program;  // the parsed list (defined in the implementation)
private:
    std::shared_ptr<const Program> m_program;
};

// One-off formatting: formatRecord("(F10.3,I5)", {1.5, std::int64_t{3}}).
std::string formatRecord(std::string_view descriptors, const std::vector<FormatValue>& values);

// Single descriptors, for callers that assemble lines themselves (no trailing-blank
// trimming): exactly `width` characters.
std::string formatI(std::int64_t value, int width);
std::string formatF(double value, int width, int decimals);
std::string formatE(double value, int width, int digits, int scale = 0);
std::string formatG(double value, int width, int digits);

}  // namespace kestro::numeric
