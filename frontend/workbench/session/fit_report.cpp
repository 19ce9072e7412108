/*
 * Measures a model against the lag table and sets the result out as report text. evaluateFitReport
 * comes first: it fills the table's fitted column, adds up the residuals and keeps a pointer to
 * the table in the report. fitReportLines reads the rows through that pointer, so the table must
 * still exist, with its fitted values unchanged, when the lines are made. A sum that fails does
 * not stop the evaluation; it is added to the caller's warnings and stays in the report.
 */
#include "frontend/workbench/session/fit_report.hpp"

#include <array>
#include <cmath>
#include <cstddef>

#include "frontend/common/text/print_line.hpp"
#include "frontend/workbench/numerics/fit_texts.hpp"
#include "frontend/workbench/numerics/format_num.hpp"
#include "frontend/workbench/numerics/vario_model.hpp"
#include "frontend/workbench/session/fit_statistics.hpp"

namespace kestro::workbench {
namespace {

using frontend::PrintLine;

// Indexed by the weight type, so the order of the names is fixed.
constexpr std::array<const char*, 5> kWeightingNames{"unity", "No. of pairs", "1/variance", "no_pairs/variance",
                                                     "no_pairs/fitted"};
// Statistics lines start at column 5.
constexpr const char* kIndent = "    ";

// The first three names serve every model. After them the model decides: the fourth parameter is
// Alfa for one family and C2 for the double models. An unused index gets an empty name.
std::string parameterName(std::size_t index, int modelNumber) {
    static constexpr std::array<const char*, 3> kFirst{"C0", "C1", "A1"};
    if (index < kFirst.size()) return kFirst[index];
    // Relies on the model numbers from kStable to kMatern being consecutive.
    if (modelNumber >= kStable && modelNumber <= kMatern) return index == kAlfa ? "Alfa" : "";
    if (modelNumber == kDoubleSpherical || modelNumber == kDoubleExponential) return index == kC2 ? "C2" : "A2";
    return "";
}

// Appends only when the value has a fault, and keeps the warnings already there.
void note(std::vector<std::string>& warnings, double value) {
    if (const int fault = arithmeticErrorOf(value); fault != kNoArithmeticError)
        warnings.push_back(arithmeticErrorText(fault));
}

}  // namespace

FitReport evaluateFitReport(LagTable& table, int rows, const ParameterVector& p, int modelNumber, int parameterCount,
                            int weightType, std::vector<std::string>& warnings) {
    // Filled by position, so this list must follow the order of the members in FitReport; the four
    // zeros are sse, rmse, aic and weightedSse.
    FitReport report{weightType, rows, parameterCount, modelNumber, p, 0, 0, 0, 0, &table};
    for (int i = 0; i < rows; ++i) {
        const auto row = static_cast<std::size_t>(i);
        table.fitted[row] = variogramModel(p, table.h[row], modelNumber);
        const double residual = table.gamma[row] - table.fitted[row];
        report.sse += residual * residual;
        // The weight is applied before squaring and so counts squared: a residual of 0.5 with
        // weight 2 adds 1, not 0.5.
        report.weightedSse += (residual * table.w[row]) * (residual * table.w[row]);
    }
    // With no rows fitStatistics returns zeros without dividing, so the failure has to be named
    // here.
    if (rows <= 0) warnings.push_back(arithmeticErrorText(kDivisionByZero));
    const FitStatistics statistics = fitStatistics(report.sse, rows, parameterCount);
    report.rmse = statistics.rmse;
    report.aic = statistics.aic;
    note(warnings, report.sse);
    note(warnings, report.weightedSse);
    return report;
}

std::vector<std::string> fitReportLines(const FitReport& r) {
    std::vector<std::string> lines;
    lines.emplace_back();
    std::string weighting = "Type of weighting     : ";
    // A weight type outside the list leaves the name blank and is followed by one empty line
    // instead of two.
    const bool named = r.weightType >= 0 && r.weightType < static_cast<int>(kWeightingNames.size());
    if (named) weighting += kWeightingNames[static_cast<std::size_t>(r.weightType)];
    lines.push_back(weighting);
    if (named) lines.emplace_back();
    lines.emplace_back();
    lines.push_back(PrintLine().text("No. data              : ").number(r.rows).str());
    lines.push_back(PrintLine().text("No. parameters        : ").number(r.parameterCount).str());
    std::string model = "Variogram Model       : ";
    // Model numbers start at 1, the names at index 0.
    if (r.modelNumber >= 1 && r.modelNumber <= static_cast<int>(kModelNames.size()))
        model += kModelNames[static_cast<std::size_t>(r.modelNumber - 1)];
    lines.push_back(model);
    lines.insert(lines.end(), 2, std::string());
    lines.push_back(PrintLine().text("Parameters").nextZone().text("Value").str());
    // The second bound keeps the index inside `p` if the count is larger.
    for (int i = 0; i < r.parameterCount && i < static_cast<int>(kMaxParameters); ++i) {
        const auto index = static_cast<std::size_t>(i);
        lines.push_back(
            PrintLine().text(parameterName(index, r.modelNumber)).nextZone().text(formatNumber(r.p[index])).str());
    }
    lines.emplace_back("Unweighted");
    lines.push_back(std::string(kIndent) + "SSE  = " + formatNumber(r.sse));
    lines.push_back(std::string(kIndent) + "RMSE = " + formatNumber(r.rmse));
    lines.push_back(std::string(kIndent) + "AIC  = " + formatNumber(r.aic));
    lines.insert(lines.end(), 2, std::string());
    lines.emplace_back("Weighted");
    lines.push_back(std::string(kIndent) + "SSE  = " + formatNumber(r.weightedSse));
    lines.insert(lines.end(), 3, std::string());
    lines.push_back(PrintLine()
                        .text("Distance")
                        .nextZone()
                        .text("Gamma")
                        .nextZone()
                        .text("Fitted")
                        .nextZone()
                        .text("No_pairs")
                        .nextZone()
                        .text("Std_dev")
                        .str());
    // Without a table the report ends at the column headings.
    for (int i = 0; r.table != nullptr && i < r.rows; ++i) {
        const auto row = static_cast<std::size_t>(i);
        lines.push_back(PrintLine()
                            .text(formatNumber(r.table->h[row]))
                            .nextZone()
                            .text(formatNumber(r.table->gamma[row]))
                            .nextZone()
                            .text(formatNumber(r.table->fitted[row]))
                            .nextZone()
                            .number(r.table->pairs[row])
                            .nextZone()
                            .text(formatNumber(r.table->sd[row]))
                            .str());
    }
    return lines;
}

}  // namespace kestro::workbench
