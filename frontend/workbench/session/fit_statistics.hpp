#pragma once
// The unweighted statistics the workbench shows for the model on screen.
#include "frontend/workbench/numerics/lag_table.hpp"
#include "frontend/workbench/numerics/model_parameters.hpp"

namespace kestro::workbench {

struct FitStatistics {
    double sse = 0;   // sum of squared differences, semivariance less model
    double rmse = 0;  // sqrt(sse / n)
    double aic = 0;   // n ln(sse) + 2 parameterCount
};

// From a sum of squares over n rows. An exact fit (or no rows) has RMSE 0
// and AIC 0: there is no logarithm of 0.
FitStatistics fitStatistics(double sse, int rows, int parameterCount);

// Writes the model value of every row in use into `fitted` and returns the
// sum of squared differences from `gamma`.
double evaluateModel(LagTable& table, int rows, const ParameterVector& p, int modelNumber);

}  // namespace kestro::workbench
