// The texts of the workbench's `warningLabel` and parameter rows.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "frontend/workbench/numerics/fit_texts.hpp"

namespace {

using namespace kestro::workbench;

TEST(FitTexts, Statuses) {
    EXPECT_EQ(fitStatusText(FitStatus::Converged), "Solution converged");
    // The trailing space belongs to the text; the comparison is exact, so trimming it fails here.
    EXPECT_EQ(fitStatusText(FitStatus::IterationLimit), "Iteration has reached maximum ");
    EXPECT_EQ(fitStatusText(FitStatus::RejectionLimit), "SSE not decreased after 50 function evaluations");
}

TEST(FitTexts, ArithmeticFaults) {
    EXPECT_EQ(arithmeticErrorText(kIllegalFunctionCall), "Illegal Function Call");
    EXPECT_EQ(arithmeticErrorText(kOverflow), "Overflow");
    EXPECT_EQ(arithmeticErrorText(kDivisionByZero), "Division by Zero");
    // 9 and 13 stand for codes without a text of their own: they share one general message, which
    // ends with the number itself.
    EXPECT_EQ(arithmeticErrorText(9), "Error occured # 9");
    EXPECT_EQ(arithmeticErrorText(13), "Error occured # 13");
    EXPECT_EQ(arithmeticErrorOf(1.5), kNoArithmeticError);
    // Size alone is no fault: a huge finite value passes, and only NaN and the infinities are
    // classed as errors.
    EXPECT_EQ(arithmeticErrorOf(-1e308), kNoArithmeticError);
    EXPECT_EQ(arithmeticErrorOf(std::numeric_limits<double>::quiet_NaN()), kIllegalFunctionCall);
    EXPECT_EQ(arithmeticErrorOf(-std::numeric_limits<double>::infinity()), kOverflow);
    // The product 1e309 is beyond the largest double, about 1.8e308, so the function receives
    // infinity.
    EXPECT_EQ(arithmeticErrorOf(1e308 * 10), kOverflow);
}

TEST(FitTexts, RowStatus) {
    EXPECT_EQ(rowStatusLabel(true, 5, 0, 10), "Fixed");
    EXPECT_EQ(rowStatusLabel(true, 12, 0, 10), "Fixed");  // whatever its value
    EXPECT_EQ(rowStatusLabel(false, 10, 0, 10), "Max");
    EXPECT_EQ(rowStatusLabel(false, 0, 0, 10), "Min");
    // A value past the lower bound gets the same label as one exactly on it.
    EXPECT_EQ(rowStatusLabel(false, -1, 0, 10), "Min");
    // The bound is compared without a tolerance, so 9.999 against 10 still counts as inside.
    EXPECT_EQ(rowStatusLabel(false, 9.999, 0, 10), "");
    // Upper first: a value on both of two equal bounds is "Max".
    EXPECT_EQ(rowStatusLabel(false, 2, 2, 2), "Max");
}

}  // namespace
