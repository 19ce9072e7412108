#pragma once
// The nine variogram models fitted to the lag table with the engine's
// fitter, one block each in "variofitted".
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "fit/variogram_parameters.hpp"
#include "pair_variogram.hpp"

namespace kestro::pairstat {

// Start values, bounds and mask of one model, in the shared order C0, C1,
// A1, then ALFA (models 5-7) or C2, A2 (models 8-9).
struct ModelSetup {
    std::int32_t NPAR = 0;
    std::array<double, fit::kParameterSlots> P{};
    std::array<double, fit::kParameterSlots> lower{};
    std::array<double, fit::kParameterSlots> upper{};
    std::array<std::int32_t, fit::kParameterSlots> MASK{};
};

// Fresh start values and bounds for `modelCode` from the lag table's extremes.
ModelSetup PAIRSTAT_START_VALUES(std::int32_t modelCode, double dmin, double dmax, double gmin,
                                 double gmax);

struct ModelFit {
    std::int32_t modelCode = 0;
    std::int32_t NPAR = 0;
    std::array<double, fit::kParameterSlots> P{};  // fitted, shared order
    double SSE = 0;                                // unweighted sum of squared errors
    double AIC = 0;
    std::vector<double> fitted;                    // model value at each lag
    bool stopped = false;                          // the fitter refused to go on
    std::string stopRecord;                        // its record, lines ended by '\n'
};

// Akaike's criterion m ln(SSE) + 2 p for m lags and p free parameters; an
// exact fit (SSE 0) gives a finite value below that of every inexact fit.
double akaikeCriterion(std::int32_t m, double SSE, std::int32_t freeCount);

// Fits one model (weighted by `weights`, from the setup's start values).
ModelFit FIT_MODEL_AIC(const ModelSetup& setup, const LagTable& table,
                       const std::vector<double>& weights, std::int32_t modelCode);

// The block of one fitted model as "variofitted" holds it.
std::string variofittedBlock(const ModelFit& model, const LagTable& table,
                             const std::vector<double>& weights);

struct FitAllOutcome {
    bool fitted = false;
    std::string failureRecord;  // the fitter's record when it refused the table
};

// Fits the models 1..9 in turn and writes their blocks to `out`; stops at the
// first model the fitter refuses (an empty lag table refuses the first).
FitAllOutcome FIT_ALL_MODELS(const LagTable& table, const std::vector<double>& weights,
                             std::ostream& out);

}  // namespace kestro::pairstat
