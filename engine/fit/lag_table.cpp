/*
 * Turns the sums of one lag class into a table row and widens the table's extremes to include it.
 */
#include "engine/fit/lag_table.hpp"

#include <algorithm>

namespace kestro::fit {

// count must not be zero, as it divides each sum. The weight w is not appended here.
void LagTable::addClass(std::int32_t count, double distanceSum, double gammaSum, double squaredGammaSum) {
    const auto pairCount = static_cast<double>(count);
    const double meanDistance = distanceSum / pairCount;
    const double meanGamma = gammaSum / pairCount;
    h.push_back(meanDistance);
    g.push_back(meanGamma);
    v.push_back(squaredGammaSum / pairCount - meanGamma * meanGamma);
    pairs.push_back(count);
    dmin = std::min(dmin, meanDistance);
    dmax = std::max(dmax, meanDistance);
    gmin = std::min(gmin, meanGamma);
    gmax = std::max(gmax, meanGamma);
}

}  // namespace kestro::fit
