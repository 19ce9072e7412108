/*
 * Turns fit outcomes, computed values and parameter positions into short texts; the functions hold
 * no state, and the number from arithmeticErrorOf can be passed to arithmeticErrorText.
 */
#include "frontend/workbench/numerics/fit_texts.hpp"

#include <cmath>

namespace kestro::workbench {

std::string fitStatusText(FitStatus status) {
    switch (status) {
    case FitStatus::Converged:
        return "Solution converged";
    case FitStatus::IterationLimit:
        return "Iteration has reached maximum ";
    case FitStatus::RejectionLimit:
        return "SSE not decreased after " + std::to_string(kRejectionLimit) + " function evaluations";
    }
    return {};
}

int arithmeticErrorOf(double value) {
    if (std::isnan(value)) return kIllegalFunctionCall;
    // A division such as 1.0 / 0.0 also ends here as infinity, so it is reported as an overflow;
    // this function never returns kDivisionByZero.
    if (std::isinf(value)) return kOverflow;
    return kNoArithmeticError;
}

std::string arithmeticErrorText(int errorNumber) {
    switch (errorNumber) {
    case kIllegalFunctionCall:
        return "Illegal Function Call";
    case kOverflow:
        return "Overflow";
    case kDivisionByZero:
        return "Division by Zero";
    default:
        return "Error occured # " + std::to_string(errorNumber);
    }
}

std::string rowStatusLabel(bool fixed, double value, double lower, double upper) {
    if (fixed) return "Fixed";
    // The upper bound is tested first, so a value of 2 with both bounds at 2 gives "Max".
    if (value >= upper) return "Max";
    if (value <= lower) return "Min";
    return {};
}

}  // namespace kestro::workbench
