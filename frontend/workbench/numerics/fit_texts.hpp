#pragma once
// What the workbench's `warningLabel` and parameter rows say about a fit:
// its outcome, the arithmetic faults met on the way, and where each parameter
// ended.
#include <string>

namespace kestro::workbench {

// Rejected trials one iteration of the fit allows; one more ends the fit.
inline constexpr int kRejectionLimit = 50;

enum class FitStatus {
    Converged,       // every free parameter stopped moving, or nothing was left to gain
    IterationLimit,  // the 200th iteration was reached
    RejectionLimit,  // too many trials in one iteration raised the sum of squares
};

// "Solution converged", "Iteration has reached maximum " (with its trailing
// blank) or "SSE not decreased after 50 function evaluations".
std::string fitStatusText(FitStatus status);

// Arithmetic faults are found by checking values, not by trapping: a result
// that is not a number is an invalid argument, an infinite one an overflow.
inline constexpr int kNoArithmeticError = 0;
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kDivisionByZero = 11;

// kNoArithmeticError for a finite value, else the fault it shows.
int arithmeticErrorOf(double value);

// "Illegal Function Call" (5), "Overflow" (6), "Division by Zero" (11), and
// "Error occured # " followed by any other number.
std::string arithmeticErrorText(int errorNumber);

// A parameter row's status after a fit: "Fixed" for a held parameter, else
// "Max" on or above its upper bound, else "Min" on or below its lower bound,
// else empty.
std::string rowStatusLabel(bool fixed, double value, double lower, double upper);

}  // namespace kestro::workbench
