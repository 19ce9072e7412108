/*
 * Turns the number of a lattice row into a whole percentage and that percentage into the text the
 * console overprints; both functions are stateless.
 */
#include "auxiliary/gridfence/lib/progress_record.hpp"

#include <cmath>
#include <limits>

#include "platform/numeric/edit_format.hpp"

namespace kestro::gridfence {

std::int64_t progressPercent(std::int64_t row, std::int64_t rows) {
    if (rows <= 0) return 0;
    // Whole-number arithmetic avoids 29/100*100 landing just below 29.
    if (row >= 0 && rows <= std::numeric_limits<std::int64_t>::max() / 100 &&
        row <= std::numeric_limits<std::int64_t>::max() / 100) {
        return row * 100 / rows;
    }
    // Reached when multiplying by 100 could overflow, or for a negative row, which the clamp turns
    // into 0.
    const double percent = std::trunc(static_cast<double>(row) / static_cast<double>(rows) * 100.0);
    return static_cast<std::int64_t>(std::fmax(0.0, std::fmin(percent, 100.0)));
}

std::string progressRecord(std::int64_t percent) {
    std::string record = numeric::formatRecord("('+',I4,' %')", {percent});
    if (!record.empty() && record.back() == '\n') record.pop_back();
    return record;
}

}  // namespace kestro::gridfence
