#pragma once
// The parameter file of a local-variogram run: the model fitted for every
// point that got a prediction.
#include "engine/core/run_state/run_context.hpp"

namespace kestro::engine {

// Creates the file PARFIL (the default name when PARFIL is empty) and writes
// the header for MODTYP.
Flow openParameterFile(RunContext& run);

// One row for the point (X, Y), with the false origin added back, from the
// model in use (the last local fit's) and the RMSE of the last local fit.
void writeLocalParameters(RunContext& run, double X, double Y, const fit::ModelSettings& inUse);

}  // namespace kestro::engine
