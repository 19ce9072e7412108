#pragma once
// The fit report: the weighting, the number of lag rows and parameters, the
// model and its parameters, the unweighted and weighted fit statistics, and
// the lag table with the fitted values, as plain text lines.
#include <string>
#include <vector>

#include "frontend/workbench/numerics/lag_table.hpp"
#include "frontend/workbench/numerics/model_parameters.hpp"

namespace kestro::workbench {

inline constexpr const char* kDefaultReportName = "variogram.txt";

struct FitReport {
    int weightType = 0;
    int rows = 0;
    int parameterCount = 0;
    int modelNumber = 0;
    ParameterVector p{};
    double sse = 0, rmse = 0, aic = 0, weightedSse = 0;
    // Lag rows 0..rows-1: h, gamma, fitted, pairs, sd.
    const LagTable* table = nullptr;
};

// Evaluates the model over the rows in use (the `fitted` column is written),
// with the lag weights of the table: the sums of squares, RMSE and AIC.
// Values that fail (an overflow, or no rows at all) are named in
// `warnings` as the workbench's status line words them.
FitReport evaluateFitReport(LagTable& table, int rows, const ParameterVector& p, int modelNumber, int parameterCount,
                            int weightType, std::vector<std::string>& warnings);

// The report's lines, without line ends.
std::vector<std::string> fitReportLines(const FitReport& report);

}  // namespace kestro::workbench
