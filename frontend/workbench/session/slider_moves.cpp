// The sliders, their range boxes, and the model evaluated afresh.
#include <cstddef>

#include "numerics/format_num.hpp"
#include "numerics/lag_weights.hpp"
#include "plot/plot_scene.hpp"
#include "session/fit_module.hpp"
#include "session/fit_statistics.hpp"
#include "session/slider_arithmetic.hpp"
#include "text/number_text.hpp"

namespace kestro::workbench {
namespace {

double numberOf(const std::string& text) { return frontend::numberOfText(text); }

bool validRow(int row) { return row >= 0 && row < kParameterRows; }

}  // namespace

void FitModule::slider_moved(int row, int position) {
    if (!validRow(row)) return;
    const double minimum = numberOf(m_controls.minimumText(row));
    const double maximum = numberOf(m_controls.maximumText(row));
    const double value = slider_value(minimum, maximum, position);
    m_controls.setValueText(row, format_num(value));
    m_data.p[static_cast<std::size_t>(row)] = value;
    m_data.parameterSet[static_cast<std::size_t>(row)] = true;
    plot_variogram();
    showStatistics();
}

// The unweighted statistics of the model on screen.
void FitModule::showStatistics() {
    const double sse = evaluate_model(m_data.table, m_data.rows, m_data.p, m_shared.model_no);
    const FitStatistics statistics = fit_statistics(sse, m_data.rows, m_shared.param_count);
    m_controls.setAicText(format_num(statistics.aic));
    m_controls.setRmseText(format_num(statistics.rmse));
}

void FitModule::set_param_min(int row) {
    if (!validRow(row)) return;
    const double value = numberOf(m_controls.valueText(row));
    m_data.sliderMinimum[static_cast<std::size_t>(row)] = numberOf(m_controls.minimumText(row));
    placeSlider(row, value, m_data.sliderMinimum[static_cast<std::size_t>(row)]);
}

void FitModule::set_param_max(int row) {
    if (!validRow(row)) return;
    m_data.sliderMaximum[static_cast<std::size_t>(row)] = numberOf(m_controls.maximumText(row));
    const double value = numberOf(m_controls.valueText(row));
    placeSlider(row, value, m_data.sliderMinimum[static_cast<std::size_t>(row)]);
}

// Shows the sum of squares itself in the RMSE box.
void FitModule::recompute_stats() {
    read_model_choice();
    plot_variogram();
    const double sse = evaluate_model(m_data.table, m_data.rows, m_data.p, m_shared.model_no);
    const FitStatistics statistics = fit_statistics(sse, m_data.rows, m_shared.param_count);
    m_controls.setAicText(format_num(statistics.aic));
    m_controls.setRmseText(format_num(statistics.sse));
}

void FitModule::plot_variogram() {
    PlotInput input;
    input.extremes = m_data.extremes;
    input.table = &m_data.table;
    input.rows = m_data.rows;
    input.p = m_data.p;
    input.model_no = m_shared.model_no;
    input.fewestPairs = m_data.fewestPairs;
    input.mostPairs = m_data.mostPairs;
    m_controls.showPlot(build_plot_scene(input));
}

void FitModule::weighting_chosen(int position) {
    int code = position;
    set_weights(m_data.table, m_data.rows, code, m_shared.weight_type);
}

}  // namespace kestro::workbench
