#pragma once
// Marquardt's nonlinear least squares with bounds, fixed parameters and an
// error analysis: adjusts block.X so that the fitted values that FUNC computes
// approach Y, minimising PHI = sum of ((FIT - Y) / YSIG)^2.
//
// A fit is: MQDFLT(block); set NV, X, bounds, MASK and options; fill Y and
// YSIG of the arrays; MARQ. The returned status says how the call ended;
// the block holds X, PHI and, after the error analysis, D and QSAV; FIT holds
// the fitted values.
#include <cstdint>
#include <string>

#include "engine/fit/marq_block.hpp"
#include "engine/fit/mqerr.hpp"

namespace kestro::fit {

// Whether a call finished, or which fatal condition stopped it; after a
// fatal condition the calling program must print the record and stop.
enum class MarqTermination {
    Finished,              // MQSTAT says how
    InputError,            // NPTS, NV or KALCP outside what the arrays hold
    IllegalYsig,           // a YSIG <= 0 met while forming the normal equations
    FuncSigmaNotPositive,  // a YSIG <= 0 met by an evaluation of PHI
    DerivStepUnusable,     // a derivative step that does not change its parameter
};

// MQSTAT after a finished call.
inline constexpr std::int32_t kMarqConvergedSmallStep = 1;
inline constexpr std::int32_t kMarqConvergedFlat = 2;
inline constexpr std::int32_t kMarqCorner = 3;
inline constexpr std::int32_t kMarqNoProgress = -1;  // no free parameter, or too many rejected steps
inline constexpr std::int32_t kMarqRankBelowOne = -4;
inline constexpr std::int32_t kMarqIterationLimit = -6;
inline constexpr std::int32_t kMarqEvaluationLimit = -7;

// How a call of MARQ ended, in one value.
struct MarqStatus {
    MarqTermination termination = MarqTermination::Finished;
    std::int32_t MQSTAT = 0;  // a finished call's outcome (the constants above)
    std::string message;      // the fatal record's lines, each ended by '\n'; empty when finished
    bool finished() const { return termination == MarqTermination::Finished; }
};

// The fitter, on the arrays of the calling program (their capacity being its
// LPDMA and LPDMB). Every printed record, the fatal one included, also goes to
// `sink`. Only KALCP = 0 (FUNC computes every fitted value in one call) is
// offered; other values fail the input check.
MarqStatus MARQ(MARQ_BLOCK& block, MarqArrays& arrays, std::int32_t NPTS, const MarqResidualRoutine& FUNC,
                const MarqLineSink& sink = {}, const MarqJacobianRoutine& MQJACOB = {});

}  // namespace kestro::fit
