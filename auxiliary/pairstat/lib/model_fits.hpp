#pragma once
// The nine variogram models fitted to the lag table, one block each in
// "variofitted".
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "pair_variogram.hpp"

namespace kestro::pairstat {

struct FitAllOutcome {
    bool fitted = false;
    std::string failureRecord;  // the fitter's record when it refused the table
};

// Fits the models 1..9 in turn and writes their blocks to `out`.
FitAllOutcome FIT_ALL_MODELS(const LagTable& table, const std::vector<double>& weights,
                             std::ostream& out);

}  // namespace kestro::pairstat
