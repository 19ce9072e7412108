// The `go` button's fit and the fit report.
#include <cstddef>
#include <string>
#include <vector>

#include "numerics/fit_bounds.hpp"
#include "numerics/format_num.hpp"
#include "numerics/lag_weights.hpp"
#include "numerics/marquardt_fit.hpp"
#include "session/fit_module.hpp"
#include "session/fit_report.hpp"
#include "text/line_file.hpp"

namespace kestro::workbench {

void FitModule::fit_variogram() {
    if (!m_data.computed) calc_variogram();
    read_model_choice();
    if (!m_data.loaded) load_fitted();
    int code = m_controls.weightingPosition();
    recompute_weights(m_data.table, m_data.rows, code, m_shared.weight_type);
    FitSettings settings;
    settings.rows = m_data.rows;
    settings.model_no = m_shared.model_no;
    settings.param_count = m_shared.param_count;
    settings.fixed = m_data.fixed;
    settings.bounds = init_bounds(m_shared.param_count, m_shared.model_no, m_data.extremes, m_data.sliderMaximum);

    FitObserver observer;
    observer.step = [this](const FitStep& step) {
        m_controls.setIterationText(step.iterationText);
        m_controls.setRmseText(step.rmseText);
        for (std::size_t i = 0; i < step.parameterTexts.size(); ++i)
            m_controls.setValueText(static_cast<int>(i), step.parameterTexts[i]);
    };
    observer.warning = [this](const std::string& text) { m_controls.setWarning(text); };
    const FitResult result = marquardt_fit(m_data.table, m_data.p, settings, observer);

    m_controls.setWarning(result.warning);
    // The kept run's count: after a second run the boxes show that run's steps.
    m_controls.setIterationText(std::to_string(result.iterations));
    const auto count = static_cast<std::size_t>(m_shared.param_count);
    for (std::size_t i = 0; i < count; ++i) {
        // The rows show what the fit kept, also when no step was accepted
        // and a start value typed outside its bounds was taken into them.
        m_controls.setValueText(static_cast<int>(i), format_num(m_data.p[i]));
        m_controls.setStatusText(static_cast<int>(i), result.rowLabels[i]);
        m_data.parameterSet[i] = true;
    }
    m_controls.setRmseText(result.rmseText);
    m_controls.setAicText(result.aicText);
    plot_variogram();
    for (std::size_t i = 0; i < count; ++i) placeSlider(static_cast<int>(i), m_data.p[i], 0.0);
}

void FitModule::save_report() {
    m_host.transferToMain();
    const std::optional<std::string> name = m_host.reportFileName(kDefaultReportName);
    if (!name) return;
    int code = m_controls.weightingPosition();
    recompute_weights(m_data.table, m_data.rows, code, m_shared.weight_type);
    std::vector<std::string> warnings;
    const FitReport report = evaluate_fit_report(m_data.table, m_data.rows, m_data.p, m_shared.model_no,
                                                 m_shared.param_count, m_shared.weight_type, warnings);
    for (const std::string& warning : warnings) m_controls.setWarning(warning);
    if (const auto problem = frontend::writeLineFile(*name, fit_report_lines(report))) m_host.message(*problem);
}

}  // namespace kestro::workbench
