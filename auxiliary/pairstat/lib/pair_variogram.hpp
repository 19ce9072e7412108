#pragma once
// Bins every point pair into lag classes and turns the classes into the lag
// table: mean distance, mean semivariance, the variance of the pairs'
// semivariances and the pair count of every class with enough pairs.
#include <cstdint>
#include <vector>

#include "data_intake.hpp"
#include "ui/ui.hpp"

namespace kestro::pairstat {

struct LagTable {
    std::vector<double> h;             // mean pair distance
    std::vector<double> g;             // mean semivariance
    std::vector<double> v;             // variance of the pairs' semivariances, no floor
    std::vector<std::int32_t> count;   // pairs in the class
    // Extremes of h and g over the kept classes; they start from the
    // single-precision 1e21, which is what an empty table shows.
    double dmin = static_cast<double>(1e21f);
    double dmax = -static_cast<double>(1e21f);
    double gmin = static_cast<double>(1e21f);
    double gmax = -static_cast<double>(1e21f);
    std::size_t size() const { return h.size(); }
};

// A class needs at least this many pairs to enter the table; fewer give a
// semivariance too noisy to fit.
inline constexpr std::int32_t kMinimumPairsPerClass = 3;
// The default maximum distance is this fraction of the largest pair distance.
inline constexpr float kDefaultDistanceFraction = 0.8f;

// The default maximum distance: kDefaultDistanceFraction times the largest
// distance between two of the points, as a 32-bit real.
float defaultMaximumDistance(const PointSet& points);

// Writes the progress records to `window` ("Finding  max. distance ..." when
// the default distance is needed, "Calculating  ...", one record per point).
// lagCount from 1 to kMaximumLagCount; lagCount + 2 classes are binned.
LagTable PAIR_VARIOGRAM(float maximumDistance, std::int32_t lagCount, float tolerancePercent,
                        const PointSet& points, ui::TextWindow& window);

}  // namespace kestro::pairstat
