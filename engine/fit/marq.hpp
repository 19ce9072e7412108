#pragma once
// Marquardt's nonlinear least squares with bounds, fixed parameters and an
// error analysis: adjusts block.X so that the fitted values that FUNC computes
// approach Y, minimising PHI = sum of ((FIT - Y) / YSIG)^2.
//
// A fit is: MQDFLT(block); set NV, X, bounds, MASK and options; fill Y and
// YSIG of the arrays; CALL_MARQ. Results are in the block (X, PHI, MQSTAT,
// and after the error analysis D and QSAV) and FIT holds the fitted values.
#include <cstdint>

#include "fit/marq_block.hpp"
#include "fit/mqerr.hpp"

namespace kestro::fit {

// How a call ended. Every value but Finished means one of the fatal records
// was printed and the calling program must stop.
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

// The minimiser. Only KALCP = 0 (FUNC computes every fitted value in one
// call) is offered; other values fail the input check.
MarqTermination MARQ(MARQ_BLOCK& block, const MarqResidualRoutine& FUNC, MarqArrays& arrays,
                     std::int32_t NPTS, const MarqLineSink& sink,
                     const MarqJacobianRoutine& MQJACOB = {});

// The call a program makes: MARQ on the program's arrays (their capacity
// being the program's LPDMA and LPDMB).
MarqTermination CALL_MARQ(MARQ_BLOCK& block, MarqArrays& arrays, std::int32_t NPTS,
                          const MarqResidualRoutine& FUNC, const MarqLineSink& sink = {},
                          const MarqJacobianRoutine& MQJACOB = {});

}  // namespace kestro::fit
