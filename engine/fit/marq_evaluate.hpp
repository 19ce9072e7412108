#pragma once
// One evaluation of the sum of squares and the numerical Jacobian.
#include <cstdint>

#include "engine/fit/marq_block.hpp"

namespace kestro::fit {

// Calls FUNC, then PHI := sum of ((FIT - Y) / SIG)^2 with SIG = YSIG(J), or
// YSIG(1) for every point when LEQU is nonzero. A SIG that is not positive
// prints its fatal record and returns false: the program must stop.
bool MQFUNC(MARQ_BLOCK& block, const MarqResidualRoutine& FUNC, MarqArrays& arrays, std::int32_t NPTS,
            double& PHI, const MarqLineSink& sink);

// Forward (KORDIF 1) or central (KORDIF 2) differences of FIT with respect to
// every free parameter into P; FIT holds the values at X again on return. A
// step that does not change its parameter prints the fatal record and
// returns false: the program must stop.
bool DERIV(MARQ_BLOCK& block, const MarqResidualRoutine& FUNC, MarqArrays& arrays, std::int32_t NPTS,
           const MarqLineSink& sink);

}  // namespace kestro::fit
