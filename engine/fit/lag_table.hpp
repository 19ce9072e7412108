#pragma once
// The lag table a variogram is fitted to, as the engine and pairstat both
// build it: one row per kept lag class, in class order.
#include <cstdint>
#include <vector>

namespace kestro::fit {

// Where the extremes of an empty table stand: the single-precision 1e21.
inline constexpr double kNoLagExtreme = static_cast<double>(1e21f);

struct LagTable {
    std::vector<double> h;            // mean pair distance
    std::vector<double> g;            // mean gamma value (semivariance)
    std::vector<double> v;            // variance of the pairs' gamma values, as computed (no floor)
    std::vector<std::int32_t> pairs;  // pairs in the class
    std::vector<double> w;            // weight of the class in the fit, by the program's own rule
    // Smallest and largest h and g over the kept classes.
    double dmin = kNoLagExtreme, dmax = -kNoLagExtreme;
    double gmin = kNoLagExtreme, gmax = -kNoLagExtreme;

    std::int32_t size() const { return static_cast<std::int32_t>(h.size()); }

    // Keeps a class from its pair count and sums (of distances, gamma values
    // and squared gamma values): its means and variance, and the extremes.
    void addClass(std::int32_t count, double distanceSum, double gammaSum, double squaredGammaSum);
};

}  // namespace kestro::fit
