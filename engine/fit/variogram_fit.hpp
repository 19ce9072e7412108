#pragma once
// The weighted least-squares fit of a variogram model to a lag table, one
// piece of code for the engine and pairstat: the start values and bounds, the
// residual routine and the call of the fitter. Where the two programs differ,
// a parameter says so: the order of the parameter vector (the engine fits in
// FittingVector order, pairstat in the files' ModelParameters order) and the
// rules of VariogramFitRules.
#include <array>
#include <cstdint>
#include <span>

#include "engine/fit/lag_table.hpp"
#include "engine/fit/marq.hpp"
#include "engine/fit/variogram_parameters.hpp"

namespace kestro::fit {

// Start values, bounds and mask of one fit, in the order of `Vector`
// (FittingVector or ModelParameters).
template <class Vector>
struct VariogramFitSetup {
    std::int32_t NPAR = 0;
    Vector P;      // start values in, fitted values out
    Vector lower;  // bounds
    Vector upper;
    std::array<std::int32_t, kParameterSlots> MASK{};  // 0 free, otherwise held at its start value
};

// Fresh start values from the table's extremes: every one of the NPAR
// parameters in [1e-5, 50000] (C0 from 0), C0 = gmin, C1 = gmax - gmin,
// A1 = dmax / 1.5; for the double models C2 = gmax up to 200 gmax and
// A2 = dmax up to 500 dmax; for the shape models ALFA = 1 up to 1.99. Every
// parameter free.
template <class Vector>
VariogramFitSetup<Vector> variogramStartValues(std::int32_t modelCode, const LagTable& table);

// Parameters the mask leaves free (MASK 0), as the fitter reads it.
template <class Vector>
std::int32_t freeParameterCount(const VariogramFitSetup<Vector>& setup);

// How the programs' fits differ.
struct VariogramFitRules {
    // The arrays the program hands the fitter (LPDMA x LPDMB); they grow to
    // hold every class of a longer table.
    MarqCapacity capacity;
    // A weight outside (1e-15, 1e20) counts as 1 rather than becoming the
    // class's divisor 1/w.
    bool limitWeights = false;
};
inline constexpr VariogramFitRules kEngineFitRules{kEngineMarqCapacity, true};
inline constexpr VariogramFitRules kPairstatFitRules{kPairstatMarqCapacity, false};

// The fitter's block and point arrays, kept by a caller that fits many times.
struct VariogramFitWorkspace {
    explicit VariogramFitWorkspace(MarqCapacity capacity) : arrays(capacity) {}
    MARQ_BLOCK block;
    MarqArrays arrays;
};

template <class Vector>
struct VariogramFitResult {
    MarqStatus status;            // a fatal stop carries the fitter's record
    Vector P;                     // the fitted parameters (the start values after a fatal stop)
    double PHI = 0;               // weighted sum of squares at P
    std::span<const double> fitted;  // the model at every h at P; valid until the workspace fits again
    bool finished() const { return status.finished(); }
};

// The residual routine of the fit (pairstat's PAIRSTAT_RESIDUALS is this one
// in file order): F(j) := the model at h(j) from X, and the weighted sum of
// squares ((F(j) - Y(j)) / YSIG(j))^2, which it returns.
template <class Vector>
double variogramResiduals(const Vector& X, std::int32_t modelCode, std::span<const double> h,
                          std::span<const double> Y, std::span<const double> YSIG, std::span<double> F);

// Fits the model to the table's classes with weights w, silently (print
// level -4, at most 100 iterations). The table must hold a class or the
// fitter refuses it (a fatal stop).
template <class Vector>
VariogramFitResult<Vector> fitVariogram(const VariogramFitSetup<Vector>& setup, const LagTable& table,
                                        std::int32_t modelCode, const VariogramFitRules& rules,
                                        VariogramFitWorkspace& workspace);

}  // namespace kestro::fit
