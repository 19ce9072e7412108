// The sliders, their range boxes, and the model evaluated afresh.
#include <cstddef>

#include "frontend/common/text/number_text.hpp"
#include "frontend/workbench/numerics/format_num.hpp"
#include "frontend/workbench/numerics/lag_weights.hpp"
#include "frontend/workbench/plot/plot_scene.hpp"
#include "frontend/workbench/session/fit_module.hpp"
#include "frontend/workbench/session/fit_statistics.hpp"
#include "frontend/workbench/session/slider_arithmetic.hpp"

namespace kestro::workbench {
namespace {

double numberOf(const std::string& text) { return frontend::numberOfText(text); }

// Guards the casts to std::size_t below, where a negative row would become a huge index.
bool validRow(int row) { return row >= 0 && row < kParameterRows; }

}  // namespace

// Takes the range from the boxes, not from m_data: with 0 and 2 in them, position 750 gives 1.5.
// The value is stored before the plot and statistics are redone, because both work from m_data.p.
void FitModule::sliderMoved(int row, int position) {
    if (!validRow(row)) return;
    const double minimum = numberOf(m_controls.minimumText(row));
    const double maximum = numberOf(m_controls.maximumText(row));
    const double value = sliderValue(minimum, maximum, position);
    m_controls.setValueText(row, formatNumber(value));
    // Keeps the full value, while the box shows it as formatted text.
    m_data.p[static_cast<std::size_t>(row)] = value;
    m_data.parameterSet[static_cast<std::size_t>(row)] = true;
    plotVariogram();
    showStatistics();
}

// The unweighted statistics of the model on screen.
void FitModule::showStatistics() {
    // Evaluates m_data.p, not the texts in the boxes, so a caller has to store a changed value
    // first.
    const double sse = evaluateModel(m_data.table, m_data.rows, m_data.p, m_shared.modelNumber);
    const FitStatistics statistics = fitStatistics(sse, m_data.rows, m_shared.parameterCount);
    m_controls.setAicText(formatNumber(statistics.aic));
    m_controls.setRmseText(formatNumber(statistics.rmse));
}

// Moves the slider and leaves the parameter as it is. The slider stays put when the stored maximum
// is not above the new minimum or the value lies outside the range.
void FitModule::setParameterMinimum(int row) {
    if (!validRow(row)) return;
    const double value = numberOf(m_controls.valueText(row));
    m_data.sliderMinimum[static_cast<std::size_t>(row)] = numberOf(m_controls.minimumText(row));
    placeSlider(row, value, m_data.sliderMinimum[static_cast<std::size_t>(row)]);
}

void FitModule::setParameterMaximum(int row) {
    if (!validRow(row)) return;
    // Stored first, because placeSlider reads the maximum from m_data rather than receiving it as
    // an argument.
    m_data.sliderMaximum[static_cast<std::size_t>(row)] = numberOf(m_controls.maximumText(row));
    const double value = numberOf(m_controls.valueText(row));
    placeSlider(row, value, m_data.sliderMinimum[static_cast<std::size_t>(row)]);
}

// Shows the sum of squares itself in the RMSE box.
void FitModule::recomputeStatistics() {
    // Brings the model number and the typed values into m_shared and m_data, from which the plot
    // and the sum below are worked out.
    readModelChoice();
    plotVariogram();
    const double sse = evaluateModel(m_data.table, m_data.rows, m_data.p, m_shared.modelNumber);
    const FitStatistics statistics = fitStatistics(sse, m_data.rows, m_shared.parameterCount);
    m_controls.setAicText(formatNumber(statistics.aic));
    m_controls.setRmseText(formatNumber(statistics.sse));
}

// Builds the whole scene from m_data and m_shared at each call, so callers update those before
// calling it.
void FitModule::plotVariogram() {
    PlotInput input;
    input.extremes = m_data.extremes;
    // Passed by address, so `input` refers to the live table and serves only for building the
    // scene here.
    input.table = &m_data.table;
    input.rows = m_data.rows;
    input.p = m_data.p;
    input.modelNumber = m_shared.modelNumber;
    input.fewestPairs = m_data.fewestPairs;
    input.mostPairs = m_data.mostPairs;
    m_controls.showPlot(buildPlotScene(input));
}

// The list position serves directly as the weighting code. Nothing is refitted or redrawn here;
// fitVariogram and saveReport read the position again when they run.
void FitModule::weightingChosen(int position) {
    int code = position;
    setWeights(m_data.table, m_data.rows, code, m_shared.weightType);
}

}  // namespace kestro::workbench
