/*
 * Builds two pieces of report text as strings through numeric::formatRecord and EditFormat; it
 * keeps no state and leaves the output to the caller.
 */
#include "engine/core/variogram/variogram_report.hpp"

#include <cstddef>

#include "platform/numeric/edit_format.hpp"

namespace kestro::engine {

std::string variogramEstimateSection(const fit::LagTable& table, std::span<const double> fitted,
                                     double RMSE) {
    std::string section = numeric::formatRecord(
        "(/10X,'Variogram Estimate'/10X,'h',12X,'gamma(h)',12X,'weight',12X,'fitted')", {});
    const numeric::EditFormat row("(4F16.4)");
    // One row per kept class, so g, w and fitted must each hold at least h.size() values; an empty
    // table leaves just the heading and the RMSE.
    for (std::size_t k = 0; k < table.h.size(); ++k)
        section += row.format({table.h[k], table.g[k], table.w[k], fitted[k]});
    section += numeric::formatRecord("(/10X,'RMSE  = ',G15.4)", {RMSE});
    return section;
}

std::string tooFewLagsRecord(std::int32_t m) {
    return numeric::formatRecord(
        "(/10X,' Number of lags ',I5,' cannot fit variogram '/10X,' Increase/Decrease hmax ')",
        {std::int64_t{m}});
}

}  // namespace kestro::engine
