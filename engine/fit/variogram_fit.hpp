#pragma once
// The weighted least-squares fit of a variogram model to a lag table, one
// piece of code for the engine and pairstat: the start values and bounds, the
// residual routine and the call of the fitter. Where the two programs differ,
// a parameter says so: the order of the parameter vector (the engine fits in
// FittingVector order, pairstat in the files' ModelParameters order) and the
// rules of VariogramFitRules.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/fit/lag_table.hpp"
#include "engine/fit/marq.hpp"
#include "engine/fit/variogram_parameters.hpp"

namespace kestro::fit {

// The size of the data a lag table comes from. The fit's bounds on sills
// follow the variance and those on ranges the extent, so that values or
// coordinates in other units give the same fit in those units.
struct DataScale {
    double variance = 1.0;  // of the values
    double extent = 1.0;    // the diagonal of the box around the points
};

// From the points' coordinates and values, in 64-bit arithmetic. A variance
// or extent that is not a positive finite number (all values equal, a
// single point) counts as 1, so that the bounds stay apart.
DataScale dataScale(std::span<const float> x, std::span<const float> y, std::span<const float> z);
DataScale dataScale(std::span<const double> x, std::span<const double> y, std::span<const double> z);

// The bounds of sills (C0's upper, C1 and C2's lower) and ranges (A1 and
// A2's lower, A1's upper) as shares or multiples of the data's scale. A sill
// a millionth of the variance or a range a millionth of the extent is no
// structure at all; the lower bounds keep them away from 0, by which a range
// divides. A sill a million times the variance arises only while the range
// runs off, and a range 100 times the extent is beyond anything the data can
// show: the range's bound stops such a fit first.
inline constexpr double kLowestSillShare = 1e-6;
inline constexpr double kHighestSillMultiple = 1e6;
inline constexpr double kLowestRangeShare = 1e-6;
inline constexpr double kHighestRangeMultiple = 100.0;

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

// Fresh start values from the table's extremes: C0 = gmin, C1 = gmax - gmin,
// A1 = dmax / 1.5; for the double models C2 = gmax up to 200 gmax and
// A2 = dmax up to 500 dmax; for the shape models ALFA = 1 in [1e-5, 1.99].
// Sills and ranges within the bounds above from `scale` (C0 from 0). Every
// parameter free.
template <class Vector>
VariogramFitSetup<Vector> variogramStartValues(std::int32_t modelCode, const LagTable& table,
                                               const DataScale& scale);

// A parameter of a finished fit that ended exactly on one of its bounds.
struct BoundStop {
    std::size_t slot = 0;  // in the order of the fit's vector
    bool upper = false;    // the upper bound, else the lower one
    double bound = 0;
};

// The free parameters of the setup's P (the fit's result) that lie on a
// bound, in slot order. C0 at 0 is left out: a variogram without nugget is
// a model of its own, not a fit cut short.
template <class Vector>
std::vector<BoundStop> parametersOnBounds(const VariogramFitSetup<Vector>& setup);

// The name of a slot of `Vector` for `modelCode`: "C0", "C1", "A1", "ALFA",
// "C2" or "A2".
template <class Vector>
std::string parameterName(std::size_t slot, std::int32_t modelCode);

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
    // The weighted sum of squares of the observations themselves (sum of
    // (Y / YSIG)^2): what PHI is measured against whatever the units.
    double observedSquares = 0;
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
