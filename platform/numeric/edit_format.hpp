#pragma once
// Formatted output by edit-descriptor lists such as "(/10X,'h',4F16.4)".
//   /      ends a line (a leading "/" gives an empty line first)
//   nX     n blanks
//   '...'  text as it stands ('' inside for one apostrophe)
//   Iw     integer right-aligned in w columns
//   Fw.d   real with d decimals, right-aligned in w columns
//   Ew.d   0.ddddE+nn form, right-aligned; kP (e.g. 1P) shifts k digits before the point
//   Gw.d   fixed with d significant digits in w-4 columns plus 4 blanks when
//          0.1 <= |v| < 10^d, 0 with d-1 decimals plus 4 blanks, otherwise Ew.d
//   Aw, A  text right-aligned in w columns (its first w characters when longer), or as stored
//   n(...) and nD: repeat counts; the last parenthesised group repeats for the remaining values
// Values are rounded to nearest; a value too wide for its field gives asterisks;
// blanks after the last written character of a line are not written.
#include <cstdint>
#include <initializer_list>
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
    // The lines of one record, each ended by '\n'.
    std::string format(const std::vector<FormatValue>& values) const;

    struct Item;  // parsed descriptor (defined in the implementation)
private:
    std::vector<Item> m_items;
    std::size_t m_lastGroupStart = 0;
};

// One-off formatting: formatRecord("(F10.3,I5)", {1.5, std::int64_t{3}}).
std::string formatRecord(std::string_view descriptors, const std::vector<FormatValue>& values);

// Single descriptors, for callers that assemble lines themselves (no trailing-blank trimming).
std::string formatI(std::int64_t value, int width);
std::string formatF(double value, int width, int decimals);
std::string formatE(double value, int width, int digits, int scale = 0);
std::string formatG(double value, int width, int digits);

}  // namespace kestro::numeric
