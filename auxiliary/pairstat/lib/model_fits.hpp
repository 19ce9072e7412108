#pragma once
// The nine variogram models fitted to the lag table with the fit pairstat
// shares with the engine (fit/variogram_fit.hpp), one block each in
// "variofitted".
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "auxiliary/pairstat/lib/pair_variogram.hpp"
#include "engine/fit/variogram_fit.hpp"
#include "engine/fit/variogram_parameters.hpp"

namespace kestro::pairstat {

// Start values, bounds and mask of one model, in the shared order C0, C1,
// A1, then ALFA (models 5-7) or C2, A2 (models 8-9).
using ModelSetup = fit::VariogramFitSetup<fit::ModelParameters>;

// Fresh start values and bounds for `modelCode` from the lag table's
// extremes and the scale of the points it comes from.
ModelSetup pairstatStartValues(std::int32_t modelCode, const LagTable& table, const fit::DataScale& scale);

struct ModelFit {
    std::int32_t modelCode = 0;
    std::int32_t NPAR = 0;
    fit::ModelParameters P;      // fitted, shared order
    double SSE = 0;              // unweighted sum of squared errors
    double AIC = 0;
    std::vector<double> fitted;  // model value at each lag
    fit::MarqStatus status;      // a fatal stop of the fitter carries its record
    // Free parameters that ended on a bound, in the shared order.
    std::vector<fit::BoundStop> boundStops;
};

// Akaike's criterion m ln(SSE) + 2 p for m lags and p free parameters; an
// exact fit (SSE 0) gives a finite value below that of every inexact fit.
double akaikeCriterion(std::int32_t m, double SSE, std::int32_t freeCount);

// Fits one model (weighted by the table's w, from the setup's start values).
ModelFit fitOneModel(const ModelSetup& setup, const LagTable& table, std::int32_t modelCode);

// The block of one fitted model as "variofitted" holds it.
std::string variofittedBlock(const ModelFit& model, const LagTable& table);

struct FitAllOutcome {
    bool fitted = false;
    // Why not, in words for the user; the fitter's own records are not shown.
    std::string problem;
    // For each model whose fit stopped at a bound, in model order, what that
    // means (bound_notes.hpp).
    std::vector<std::string> boundNotes;
};

// Fits the models 1..9 in turn, with bounds from the points' scale, writes
// their blocks to `out` and notes those that stopped at a bound; stops at the
// first model the fitter refuses (an empty lag table refuses the first) or
// whose block would hold a number that is not finite, before writing it.
FitAllOutcome fitAllModels(const LagTable& table, const fit::DataScale& scale, std::ostream& out);

}  // namespace kestro::pairstat
