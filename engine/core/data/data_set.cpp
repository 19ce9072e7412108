/*
 * Turns reduced coordinates back into map coordinates and keeps the record of largest reach.
 */
#include "engine/core/data/data_set.hpp"

#include <algorithm>
#include <cmath>

namespace kestro::engine {

float withOrigin(float reduced, double offset) {
    return static_cast<float>(static_cast<double>(reduced) + offset);
}

void FarthestRecord::consider(double reducedX, double reducedY, long recordLine, double readX, double readY) {
    const double recordReach = std::max(std::fabs(reducedX), std::fabs(reducedY));
    // Written as a negation, the test drops a NaN reach too.
    if (!(recordReach > reach)) return;
    reach = recordReach;
    line = recordLine;
    x = readX;
    y = readY;
}

}  // namespace kestro::engine
