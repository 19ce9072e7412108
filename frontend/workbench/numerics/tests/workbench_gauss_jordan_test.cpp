// The fit's linear solver on small systems: full pivoting off the diagonal,
// a system that needs no pivoting, and singular systems.
#include <gtest/gtest.h>

#include "frontend/workbench/numerics/gauss_jordan.hpp"

namespace {

using namespace kestro::workbench;

TEST(SolveGaussJordan, LargestElementOffTheDiagonal) {
    // Solution (1, -2, 3); the largest element, 10, stands in row 1, column 3.
    SquareMatrix A{};
    A[0] = {1, 2, 10, 0, 0};
    A[1] = {4, -1, 1, 0, 0};
    A[2] = {2, 7, 3, 0, 0};
    // The right-hand side is the matrix times (1, -2, 3), which gives 27, 9 and -3. The solver
    // overwrites it with the solution, and the unknowns must come back in their original order
    // although the first pivot is taken from the third column.
    ParameterVector s{1 * 1 + 2 * -2 + 10 * 3, 4 * 1 - 1 * -2 + 1 * 3, 2 * 1 + 7 * -2 + 3 * 3, 0, 0};
    EXPECT_EQ(solve_gauss_jordan(A, 3, s), 3);
    EXPECT_NEAR(s[0], 1.0, 1e-14);
    EXPECT_NEAR(s[1], -2.0, 1e-14);
    EXPECT_NEAR(s[2], 3.0, 1e-14);
}

TEST(SolveGaussJordan, ZeroDiagonalNeedsNoCare) {
    SquareMatrix A{};
    A[0] = {0, 1, 0, 0, 0};
    A[1] = {1, 0, 0, 0, 0};
    ParameterVector s{5, 7, 0, 0, 0};
    // The rows read x1 = 5 and x0 = 7, so the answer is the right-hand side swapped. Dividing by
    // the zero in the first diagonal place would fail; pivots of 1 keep the results exact.
    EXPECT_EQ(solve_gauss_jordan(A, 2, s), 2);
    EXPECT_EQ(s[0], 7.0);
    EXPECT_EQ(s[1], 5.0);
}

TEST(SolveGaussJordan, FiveUnknownsAgainstAKnownSolution) {
    const ParameterVector x{0.5, -1.25, 2.0, 4.0, -3.0};
    SquareMatrix A{};
    // Adding 2 to the diagonal (3 in the first place, with 0.5 beside it) keeps the system well
    // conditioned, which is what lets the check below ask for 1e-13.
    for (std::size_t i = 0; i < 5; ++i)
        for (std::size_t k = 0; k < 5; ++k) A[i][k] = 1.0 / (1.0 + static_cast<double>(i + k)) + (i == k ? 2.0 : 0.0);
    ParameterVector s{};
    for (std::size_t i = 0; i < 5; ++i)
        for (std::size_t k = 0; k < 5; ++k) s[i] += A[i][k] * x[k];
    EXPECT_EQ(solve_gauss_jordan(A, 5, s), 5);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(s[i], x[i], 1e-13) << i;
}

TEST(SolveGaussJordan, AZeroRowStopsTheEliminationSilently) {
    SquareMatrix A{};
    A[0] = {2, 0, 0, 0, 0};
    A[1] = {0, 0, 0, 0, 0};
    A[2] = {0, 0, 4, 0, 0};
    ParameterVector s{6, 9, 8, 0, 0};
    // The return value counts the pivots used, so a result below the order tells the caller that
    // the system was singular. Here 4 and 2 serve as pivots, giving 8 / 4 = 2 and 6 / 2 = 3, while
    // the row of zeros offers none.
    EXPECT_EQ(solve_gauss_jordan(A, 3, s), 2);
    EXPECT_EQ(s[0], 3.0);
    EXPECT_EQ(s[1], 9.0);  // left as it was
    EXPECT_EQ(s[2], 2.0);
    // An all-zero system does nothing at all.
    SquareMatrix zero{};
    ParameterVector t{1, 2, 0, 0, 0};
    EXPECT_EQ(solve_gauss_jordan(zero, 2, t), 0);
    EXPECT_EQ(t[0], 1.0);
    EXPECT_EQ(t[1], 2.0);
}

TEST(SolveGaussJordan, OrdersOutsideTheCapacity) {
    SquareMatrix A{};
    ParameterVector s{1, 0, 0, 0, 0};
    // An order of zero or less returns 0, the same count as a system without a pivot.
    EXPECT_EQ(solve_gauss_jordan(A, 0, s), 0);
    EXPECT_EQ(solve_gauss_jordan(A, -3, s), 0);
    for (std::size_t i = 0; i < 5; ++i) A[i][i] = 2.0;
    ParameterVector u{2, 4, 6, 8, 10};
    // With 2 on the diagonal each unknown is half its right-hand side, so the last is 10 / 2 = 5.
    EXPECT_EQ(solve_gauss_jordan(A, 9, u), 5);  // limited to five unknowns
    EXPECT_EQ(u[4], 5.0);
}

}  // namespace
