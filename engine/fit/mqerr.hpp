#pragma once
// Error analysis after a fit: covariance matrix, standard errors and
// correlations of the parameters from the last iteration's scaled normal matrix.
#include <cstdint>

#include "engine/fit/marq_block.hpp"

namespace kestro::fit {

// NACTIV is the number of free parameters. Reads the scaled matrix in QSAV
// (free parameters packed) and the scale factors D; leaves in QSAV the
// covariance matrix in parameter order (fixed rows and columns 0), multiplied
// by max(PHI / NDF, 1), and, with NTRACE >= -1, the standard errors in D.
void MQERR(MARQ_BLOCK& block, std::int32_t NACTIV, std::int32_t NPTS, const MarqLineSink& sink);

}  // namespace kestro::fit
