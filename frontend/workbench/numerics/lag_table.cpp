/*
 * Gives every column its full length at construction and turns a lag count into a usable row
 * count.
 */
#include "frontend/workbench/numerics/lag_table.hpp"

#include <cmath>

namespace kestro::workbench {

LagTable::LagTable()
    : h(kLagTableCapacity), gamma(kLagTableCapacity), sd(kLagTableCapacity),
      pairs(kLagTableCapacity), w(kLagTableCapacity), fitted(kLagTableCapacity) {}

int rowsInUse(double lagCount) {
    // Written as a negation so that NaN also gives 0; a count of 12.7 gives 12.
    if (!(lagCount >= 1.0)) return 0;
    if (lagCount >= kLagTableCapacity) return kLagTableCapacity;
    return static_cast<int>(std::floor(lagCount));
}

}  // namespace kestro::workbench
