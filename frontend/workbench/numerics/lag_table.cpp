#include "numerics/lag_table.hpp"

#include <cmath>

namespace kestro::workbench {

LagTable::LagTable()
    : h(kLagTableCapacity), gamma(kLagTableCapacity), sd(kLagTableCapacity),
      pairs(kLagTableCapacity), w(kLagTableCapacity), fitted(kLagTableCapacity) {}

int rows_in_use(double lag_count) {
    if (!(lag_count >= 1.0)) return 0;
    if (lag_count >= kLagTableCapacity) return kLagTableCapacity;
    return static_cast<int>(std::floor(lag_count));
}

}  // namespace kestro::workbench
