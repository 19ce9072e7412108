#include "session/fit_report.hpp"

#include <array>
#include <cmath>
#include <cstddef>

#include "numerics/fit_texts.hpp"
#include "numerics/format_num.hpp"
#include "numerics/vario_model.hpp"
#include "session/fit_statistics.hpp"
#include "text/print_line.hpp"

namespace kestro::workbench {
namespace {

using frontend::PrintLine;

constexpr std::array<const char*, 5> kWeightingNames{"unity", "No. of pairs", "1/variance", "no_pairs/variance",
                                                     "no_pairs/fitted"};
// Statistics lines start at column 5.
constexpr const char* kIndent = "    ";

std::string parameterName(std::size_t index, int model_no) {
    static constexpr std::array<const char*, 3> kFirst{"C0", "C1", "A1"};
    if (index < kFirst.size()) return kFirst[index];
    if (model_no >= kStable && model_no <= kMatern) return index == kAlfa ? "Alfa" : "";
    if (model_no == kDoubleSpherical || model_no == kDoubleExponential) return index == kC2 ? "C2" : "A2";
    return "";
}

void note(std::vector<std::string>& warnings, double value) {
    if (const int fault = arithmetic_error_of(value); fault != kNoArithmeticError)
        warnings.push_back(arithmetic_error_text(fault));
}

}  // namespace

FitReport evaluate_fit_report(LagTable& table, int rows, const ParameterVector& p, int model_no, int param_count,
                              int weight_type, std::vector<std::string>& warnings) {
    FitReport report{weight_type, rows, param_count, model_no, p, 0, 0, 0, 0, &table};
    for (int i = 0; i < rows; ++i) {
        const auto row = static_cast<std::size_t>(i);
        table.fitted[row] = vario_model(p, table.h[row], model_no);
        const double residual = table.gamma[row] - table.fitted[row];
        report.sse += residual * residual;
        report.weightedSse += (residual * table.w[row]) * (residual * table.w[row]);
    }
    if (rows <= 0) warnings.push_back(arithmetic_error_text(kDivisionByZero));
    const FitStatistics statistics = fit_statistics(report.sse, rows, param_count);
    report.rmse = statistics.rmse;
    report.aic = statistics.aic;
    note(warnings, report.sse);
    note(warnings, report.weightedSse);
    return report;
}

std::vector<std::string> fit_report_lines(const FitReport& r) {
    std::vector<std::string> lines;
    lines.emplace_back();
    std::string weighting = "Type of weighting     : ";
    const bool named = r.weight_type >= 0 && r.weight_type < static_cast<int>(kWeightingNames.size());
    if (named) weighting += kWeightingNames[static_cast<std::size_t>(r.weight_type)];
    lines.push_back(weighting);
    if (named) lines.emplace_back();
    lines.emplace_back();
    lines.push_back(PrintLine().text("No. data              : ").number(r.rows).str());
    lines.push_back(PrintLine().text("No. parameters        : ").number(r.param_count).str());
    std::string model = "Variogram Model       : ";
    if (r.model_no >= 1 && r.model_no <= static_cast<int>(kModelNames.size()))
        model += kModelNames[static_cast<std::size_t>(r.model_no - 1)];
    lines.push_back(model);
    lines.insert(lines.end(), 2, std::string());
    lines.push_back(PrintLine().text("Parameters").nextZone().text("Value").str());
    for (int i = 0; i < r.param_count && i < static_cast<int>(kMaxParameters); ++i) {
        const auto index = static_cast<std::size_t>(i);
        lines.push_back(PrintLine().text(parameterName(index, r.model_no)).nextZone().text(format_num(r.p[index])).str());
    }
    lines.emplace_back("Unweighted");
    lines.push_back(std::string(kIndent) + "SSE  = " + format_num(r.sse));
    lines.push_back(std::string(kIndent) + "RMSE = " + format_num(r.rmse));
    lines.push_back(std::string(kIndent) + "AIC  = " + format_num(r.aic));
    lines.insert(lines.end(), 2, std::string());
    lines.emplace_back("Weighted");
    lines.push_back(std::string(kIndent) + "SSE  = " + format_num(r.weightedSse));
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
    for (int i = 0; r.table != nullptr && i < r.rows; ++i) {
        const auto row = static_cast<std::size_t>(i);
        lines.push_back(PrintLine()
                            .text(format_num(r.table->h[row]))
                            .nextZone()
                            .text(format_num(r.table->gamma[row]))
                            .nextZone()
                            .text(format_num(r.table->fitted[row]))
                            .nextZone()
                            .number(r.table->pairs[row])
                            .nextZone()
                            .text(format_num(r.table->sd[row]))
                            .str());
    }
    return lines;
}

}  // namespace kestro::workbench
