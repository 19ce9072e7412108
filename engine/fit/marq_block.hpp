#pragma once
// The least-squares fitter's block of options, parameters, bounds, mask, work
// matrices and results, and the caller-owned point arrays of one fit.
// Each fit (or each program) owns its own block and arrays, so two fits in one
// process never share anything.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace kestro::fit {

// Parameters a block holds.
inline constexpr std::int32_t kMarqParameterCapacity = 20;
// Largest NV the input check accepts (above the block's capacity, so the
// capacity of the point arrays decides in practice).
inline constexpr std::int32_t NVMAX = 200;
// Critical cosine of the angle between the step and steepest descent: a
// rejected step closer than 45 degrees to steepest descent is cut, a wider one
// makes the fitter raise lambda instead.
inline constexpr double CRIT = 0.70711;
// An unbounded side of a parameter's range.
inline constexpr double kMarqNoBound = 1e30;

using MarqVector = std::array<double, kMarqParameterCapacity>;
using MarqMatrix = std::array<MarqVector, kMarqParameterCapacity>;

// Every field MQDFLT sets, at its default: the one place the defaults live.
struct MarqOptions {
    MarqVector XMIN = filled(-kMarqNoBound);  // lower bounds
    MarqVector XMAX = filled(kMarqNoBound);   // upper bounds
    MarqVector DELMIN{};  // step threshold of the convergence test (0: derived from X and RELMIN)
    std::array<std::int32_t, kMarqParameterCapacity> MASK{};  // 0 free, otherwise held
    MarqVector D{};       // scale factors; after the error analysis (NTRACE >= -1) standard errors
    std::int32_t NTRACE = -1;
    std::int32_t METHD = 1;
    std::int32_t KALCP = 0;
    std::int32_t KORDIF = 1;
    std::int32_t NFLAT = 1;
    std::int32_t NFMAX = 1000000;
    std::int32_t MAXIT = 100;
    std::int32_t MAXSUB = 30;
    double RELDIF = 1e-8;
    double RELMIN = 1e-6;
    double LAMBDA0 = 1.0;
    double FACMAX = 10.0;
    std::int32_t LEQU = 0;
    std::int32_t KERRAN = 105;

    static constexpr MarqVector filled(double value) {
        MarqVector vector{};
        for (double& element : vector) element = value;
        return vector;
    }
};

struct MARQ_BLOCK : MarqOptions {
    MarqVector X{};       // start values in, fitted values out
    MarqMatrix QSAV{};    // scaled normal matrix (free parameters packed); after the error analysis the covariance
    MarqMatrix QWORK{};   // the matrix solved in each sub-iteration
    double PHI = 0;       // sum of squares at the returned X
    std::int32_t NV = 0;  // number of parameters
    std::int32_t MQPRNT = 0;  // the caller's unit number for the printed records; the fitter does not read it
};

// Sets every option to its default (MarqOptions), which opens every bound to
// +-1e30 and clears DELMIN, MASK and D. NV, X, MQPRNT and the work fields
// keep their contents.
void MQDFLT(MARQ_BLOCK& block);

// Capacity of a fit's point arrays: LPDMA points by LPDMB parameters.
struct MarqCapacity {
    std::int32_t maxPoints = 0;      // LPDMA
    std::int32_t maxParameters = 0;  // LPDMB, at most kMarqParameterCapacity
};
inline constexpr MarqCapacity kEngineMarqCapacity{1000, 20};
inline constexpr MarqCapacity kPairstatMarqCapacity{2000, 20};

// The point arrays a fit passes to the fitter: observations Y, divisors YSIG,
// fitted values FIT, their work copy FSAVE and the Jacobian P (LPDMA rows by
// LPDMB columns, column c for the c-th free parameter). Sizes never change.
class MarqArrays {
public:
    // Throws std::invalid_argument for a capacity below 1 x 1 or above
    // kMarqParameterCapacity parameters (a programming error, not input).
    explicit MarqArrays(MarqCapacity capacity);

    std::int32_t LPDMA() const { return m_capacity.maxPoints; }
    std::int32_t LPDMB() const { return m_capacity.maxParameters; }

    std::span<double> Y() { return m_y; }
    std::span<double> YSIG() { return m_ySigma; }
    std::span<double> FIT() { return m_fit; }
    std::span<double> FSAVE() { return m_fitSave; }
    std::span<const double> Y() const { return m_y; }
    std::span<const double> YSIG() const { return m_ySigma; }
    std::span<const double> FIT() const { return m_fit; }

    // P(point, column), both counted from 0.
    double& P(std::int32_t point, std::int32_t column) {
        return m_jacobian[static_cast<std::size_t>(column) * static_cast<std::size_t>(LPDMA()) +
                          static_cast<std::size_t>(point)];
    }
    double P(std::int32_t point, std::int32_t column) const {
        return m_jacobian[static_cast<std::size_t>(column) * static_cast<std::size_t>(LPDMA()) +
                          static_cast<std::size_t>(point)];
    }

private:
    MarqCapacity m_capacity;
    std::vector<double> m_y, m_ySigma, m_fit, m_fitSave, m_jacobian;
};

// The residual routine FUNC: fills fit[0..NPTS-1] from block.X. It may write
// its own sum of squares into block.PHI; the fitter stores its own at the end.
using MarqResidualRoutine = std::function<void(MARQ_BLOCK& block, std::span<double> fit)>;

// A caller-supplied Jacobian (KORDIF >= 3): fills arrays.P for point JPT
// (counted from 1) or for all points. Without one, P keeps its contents.
using MarqJacobianRoutine = std::function<void(MARQ_BLOCK& block, std::int32_t JPT,
                                               std::int32_t NPTS, MarqArrays& arrays)>;

// Receives every printed record, one whole line at a time, without the line
// end. An empty sink discards the records.
using MarqLineSink = std::function<void(std::string_view line)>;

}  // namespace kestro::fit
