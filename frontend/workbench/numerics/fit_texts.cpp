#include "numerics/fit_texts.hpp"

#include <cmath>

namespace kestro::workbench {

std::string fit_status_text(FitStatus status) {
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

int arithmetic_error_of(double value) {
    if (std::isnan(value)) return kIllegalFunctionCall;
    if (std::isinf(value)) return kOverflow;
    return kNoArithmeticError;
}

std::string arithmetic_error_text(int errorNumber) {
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

std::string row_status_label(bool fixed, double value, double lower, double upper) {
    if (fixed) return "Fixed";
    if (value >= upper) return "Max";
    if (value <= lower) return "Min";
    return {};
}

}  // namespace kestro::workbench
