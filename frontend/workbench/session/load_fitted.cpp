// Loading the chosen model's fitted block and taking the model from the rows.
#include <cstddef>
#include <filesystem>
#include <system_error>

#include "frontend/common/text/number_text.hpp"
#include "frontend/workbench/exchange/exchange_files.hpp"
#include "frontend/workbench/exchange/variofitted_file.hpp"
#include "frontend/workbench/numerics/format_num.hpp"
#include "frontend/workbench/session/fit_module.hpp"
#include "frontend/workbench/session/fit_statistics.hpp"
#include "frontend/workbench/session/slider_arithmetic.hpp"

namespace kestro::workbench {
namespace {

// Slider maxima after a load, from the table's largest distance and semivariance.
constexpr double kRangeSliderFactor = 2.0;        // A1: x h2
constexpr double kShapeSliderMaximum = 2.0;       // ALFA
constexpr double kSecondSillSliderFactor = 1.5;   // C2: x g2
constexpr double kSecondRangeSliderFactor = 4.0;  // A2: x h2

void setLoadedSliderMaxima(ParameterVector& maximum, const TableExtremes& extremes, int modelNumber) {
    maximum[kC0] = extremes.g2;
    maximum[kC1] = extremes.g2;
    maximum[kA1] = kRangeSliderFactor * extremes.h2;
    if (modelNumber >= kStable && modelNumber <= kMatern) {
        maximum[kAlfa] = kShapeSliderMaximum;
    } else {
        maximum[kC2] = kSecondSillSliderFactor * extremes.g2;
        maximum[kA2] = kSecondRangeSliderFactor * extremes.h2;
    }
}

}  // namespace

bool FitModule::loadFitted() {
    m_shared.modelNumber = m_controls.modelPosition() + 1;
    if (m_shared.modelNumber < 1) return false;
    const std::filesystem::path file = m_host.programFolder() / kFittedFileName;
    std::error_code ignored;
    // Whatever else stands there is refused by name when it is read.
    if (!std::filesystem::exists(file, ignored)) {
        m_host.message("There are no fitted models yet (no file " + file.string() +
                       "); press \"Calculate Variogram\" first");
        return false;
    }
    const FileRead<FittedBlock> read = readFittedBlock(file, m_shared.modelNumber);
    if (!read.value) {
        m_host.message(read.error);
        return false;
    }
    const FittedBlock& block = *read.value;
    m_shared.parameterCount = block.parameterCount;
    const auto count = static_cast<std::size_t>(block.parameterCount);
    for (std::size_t j = 0; j < count; ++j) m_data.p[j] = block.p[j];
    double sse = 0.0;
    LagTable& table = m_data.table;
    for (std::size_t i = 0; i < block.rows.size(); ++i) {
        table.h[i] = block.rows[i].h;
        table.gamma[i] = block.rows[i].gamma;
        table.fitted[i] = block.rows[i].fitted;
        table.w[i] = block.rows[i].w;
        const double difference = table.gamma[i] - table.fitted[i];
        sse += difference * difference;
    }
    m_data.rows = static_cast<int>(block.rows.size());
    m_shared.lagCount = m_data.rows;
    const FitStatistics statistics = fitStatistics(sse, m_data.rows, m_shared.parameterCount);

    for (std::size_t j = 0; j < count; ++j) {
        const int row = static_cast<int>(j);
        m_controls.setValueText(row, formatNumber(m_data.p[j]));
        m_controls.setStatusText(row, "");
        m_data.sliderMinimum[j] = 0.0;
        m_data.parameterSet[j] = true;
    }
    setLoadedSliderMaxima(m_data.sliderMaximum, m_data.extremes, m_shared.modelNumber);
    for (std::size_t j = 0; j < count; ++j) m_data.fixed[j] = m_controls.fixedTicked(static_cast<int>(j));
    for (int row = 0; row < kParameterRows; ++row) m_controls.setStatusText(row, "");
    for (std::size_t j = 0; j < count; ++j) {
        const int row = static_cast<int>(j);
        writeRowRange(row);
        placeSlider(row, m_data.p[j], m_data.sliderMinimum[j]);
    }
    m_controls.setAicText(formatNumber(statistics.aic));
    m_controls.setRmseText(formatNumber(statistics.rmse));
    m_controls.setIterationText("");
    plotVariogram();
    m_data.loaded = true;
    return true;
}

// The row's range boxes show the module's minimum and maximum; each write
// moves the slider as an edit of the box would.
void FitModule::writeRowRange(int row) {
    const auto j = static_cast<std::size_t>(row);
    m_controls.setMinimumText(row, formatNumber(m_data.sliderMinimum[j]));
    setParameterMinimum(row);
    m_controls.setMaximumText(row, formatNumber(m_data.sliderMaximum[j]));
    setParameterMaximum(row);
}

void FitModule::readModelChoice() {
    m_shared.modelNumber = m_controls.modelPosition() + 1;
    m_shared.parameterCount = modelParameterCount(m_shared.modelNumber);
    const auto count = static_cast<std::size_t>(m_shared.parameterCount);
    for (std::size_t j = 0; j < count; ++j) {
        const int row = static_cast<int>(j);
        m_data.p[j] = frontend::numberOfText(m_controls.valueText(row));
        m_data.fixed[j] = m_controls.fixedTicked(row);
        m_data.parameterSet[j] = true;
    }
    for (int row = 0; row < kParameterRows; ++row) m_controls.setStatusText(row, "");
    // Here the position counts from 0, not from the row's minimum.
    for (std::size_t j = 0; j < count; ++j) placeSlider(static_cast<int>(j), m_data.p[j], 0.0);
}

// Moves the row's slider to `value`, counted from `origin`, when the row's
// range is a range and the position fits the slider.
void FitModule::placeSlider(int row, double value, double origin) {
    const auto j = static_cast<std::size_t>(row);
    const double maximum = m_data.sliderMaximum[j];
    if (!(maximum > 0.0) || !(maximum > m_data.sliderMinimum[j])) return;
    if (const std::optional<int> position = sliderPosition(value, origin, maximum))
        m_controls.setSliderPosition(row, *position);
}

}  // namespace kestro::workbench
