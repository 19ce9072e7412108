// Bounds and slider maxima before a fit, for usual and for large tables.
#include <gtest/gtest.h>

#include "frontend/workbench/numerics/fit_bounds.hpp"

namespace {

using namespace kestro::workbench;

TEST(InitBounds, UsualTable) {
    // Filled with -1, a value no real maximum takes, so the checks below can tell the entries
    // initialBounds writes from those it leaves alone.
    ParameterVector sliderMaximum{-1, -1, -1, -1, -1};
    // The braces hold the smallest and largest distance, then the smallest and largest
    // semivariance.
    const FitBounds b = initialBounds(3, kSpherical, {8.0, 400.0, 0.2, 3.0}, sliderMaximum);
    EXPECT_EQ(b.lower[kC0], 0.0);
    EXPECT_EQ(b.upper[kC0], 10000.0);
    EXPECT_EQ(b.lower[kC1], 1e-5);
    EXPECT_EQ(b.upper[kC1], 10000.0);
    // A fortieth of the smallest distance, here 0.2, which keeps the range above zero where the
    // models divide by it.
    EXPECT_EQ(b.lower[kA1], 8.0 / 40);
    EXPECT_EQ(b.upper[kA1], 10000.0);
    EXPECT_EQ(sliderMaximum[kC0], 3.0);
    EXPECT_EQ(sliderMaximum[kC1], -1.0);  // C1's slider keeps its maximum
    EXPECT_EQ(sliderMaximum[kA1], 400.0);
    // A three-parameter model has no row 3, so its slider entry must stay untouched.
    EXPECT_EQ(sliderMaximum[3], -1.0);
}

TEST(InitBounds, ShapeModelsBoundAlfaToTwo) {
    for (int model : {kStable, kGeneralisedCauchy, kMatern}) {
        ParameterVector sliderMaximum{};
        const FitBounds b = initialBounds(4, model, {8.0, 400.0, 0.2, 3.0}, sliderMaximum);
        // Streaming the model code tells which pass of the loop failed.
        EXPECT_EQ(b.lower[kAlfa], 1e-5) << model;
        EXPECT_EQ(b.upper[kAlfa], 2.0) << model;
        EXPECT_EQ(sliderMaximum[kAlfa], 2.0) << model;
    }
}

TEST(InitBounds, DoubleModelsBoundTheSecondStructure) {
    for (int model : {kDoubleSpherical, kDoubleExponential}) {
        ParameterVector sliderMaximum{};
        const FitBounds b = initialBounds(5, model, {8.0, 400.0, 0.2, 3.0}, sliderMaximum);
        EXPECT_EQ(b.lower[kC2], 1e-5);
        EXPECT_EQ(b.upper[kC2], 10000.0);
        // Half the lower bound of A1: 0.1 against 0.2 for the same table.
        EXPECT_EQ(b.lower[kA2], 8.0 / 80);
        EXPECT_EQ(b.upper[kA2], 10000.0);
        // 1.5 times the largest semivariance, 3.0; the next line expects three times the largest
        // distance, 400.
        EXPECT_EQ(sliderMaximum[kC2], 4.5);
        EXPECT_EQ(sliderMaximum[kA2], 1200.0);
    }
}

TEST(InitBounds, LargeDistancesLiftTheRangeBounds) {
    ParameterVector sliderMaximum{};
    const FitBounds large = initialBounds(5, kDoubleExponential, {100.0, 20000.0, 0.2, 3.0}, sliderMaximum);
    EXPECT_EQ(large.upper[kA1], 10000000.0);
    EXPECT_EQ(large.upper[kA2], 10000000.0);
    // Only the largest distance differs from the call above, so the switch must lie between 5000
    // and 20000.
    const FitBounds usual = initialBounds(5, kDoubleExponential, {100.0, 5000.0, 0.2, 3.0}, sliderMaximum);
    EXPECT_EQ(usual.upper[kA1], 10000.0);
    EXPECT_EQ(usual.upper[kA2], 10000.0);
}

TEST(InitBounds, LargeSemivariancesLiftOnlyTheNugget) {
    ParameterVector sliderMaximum{};
    // Both semivariances exceed 10000 here, while the distances stay usual.
    const FitBounds b = initialBounds(3, kExponential, {8.0, 400.0, 20000.0, 50000.0}, sliderMaximum);
    EXPECT_EQ(b.upper[kC0], 500000.0);
    EXPECT_EQ(b.upper[kC1], 10000.0);  // a sill above it ends the fit on "Max"
    // A largest value above 10000 with a smallest one below it lifts nothing.
    const FitBounds mixed = initialBounds(3, kExponential, {8.0, 400.0, 900.0, 50000.0}, sliderMaximum);
    EXPECT_EQ(mixed.upper[kC0], 10000.0);
}

}  // namespace
