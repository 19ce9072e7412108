/*
 * Compares a model with the lag table: evaluateModel fills the fitted column and returns the sum
 * of squares, from which fitStatistics derives RMSE and AIC.
 */
#include "frontend/workbench/session/fit_statistics.hpp"

#include <cmath>
#include <cstddef>

#include "frontend/workbench/numerics/vario_model.hpp"

namespace kestro::workbench {

FitStatistics fitStatistics(double sse, int rows, int parameterCount) {
    FitStatistics statistics;
    statistics.sse = sse;
    // NaN fails this test and the equality below, so it reaches the second branch; a sum of 0
    // keeps the zeros.
    if (sse > 0.0 && rows > 0) {
        statistics.rmse = std::sqrt(sse / rows);
        // For sse 4, 4 rows and 3 parameters: 4 ln 4 + 6, about 11.55.
        statistics.aic = rows * std::log(sse) + 2.0 * parameterCount;
    } else if (!(sse == 0.0)) {
        // Not a number or infinite: the statistics say so.
        statistics.rmse = statistics.aic = sse;
    }
    return statistics;
}

double evaluateModel(LagTable& table, int rows, const ParameterVector& p, int modelNumber) {
    double sse = 0.0;
    for (int j = 0; j < rows; ++j) {
        const auto row = static_cast<std::size_t>(j);
        table.fitted[row] = variogramModel(p, table.h[row], modelNumber);
        const double difference = table.gamma[row] - table.fitted[row];
        sse += difference * difference;
    }
    return sse;
}

}  // namespace kestro::workbench
