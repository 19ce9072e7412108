// The `fitButton`'s fit and the fit report.
#include <cstddef>
#include <string>
#include <vector>

#include "frontend/common/text/line_file.hpp"
#include "frontend/workbench/numerics/fit_bounds.hpp"
#include "frontend/workbench/numerics/format_num.hpp"
#include "frontend/workbench/numerics/lag_weights.hpp"
#include "frontend/workbench/numerics/marquardt_fit.hpp"
#include "frontend/workbench/session/fit_module.hpp"
#include "frontend/workbench/session/fit_report.hpp"

namespace kestro::workbench {

// The fit starts from m_data.p and leaves its result there, so everything shown after marquardtFit
// is read back from that array. Sliders, value boxes and plot are brought up to date last, from
// the kept parameters.
void FitModule::fitVariogram() {
    if (!m_data.computed) calculateVariogram();
    readModelChoice();
    // Until a block has been loaded, this replaces the values readModelChoice just took from the
    // boxes with the block's parameters, so the first fit starts from the block and later ones
    // from the boxes.
    if (!m_data.loaded) loadFitted();
    int code = m_controls.weightingPosition();
    // loadFitted fills table.w from the block, so the chosen weighting has to be applied after it
    // and before the fit.
    recomputeWeights(m_data.table, m_data.rows, code, m_shared.weightType);
    FitSettings settings;
    settings.rows = m_data.rows;
    settings.modelNumber = m_shared.modelNumber;
    settings.parameterCount = m_shared.parameterCount;
    settings.fixed = m_data.fixed;
    settings.bounds =
        initialBounds(m_shared.parameterCount, m_shared.modelNumber, m_data.extremes, m_data.sliderMaximum);

    FitObserver observer;
    observer.step = [this](const FitStep& step) {
        m_controls.setIterationText(step.iterationText);
        m_controls.setRmseText(step.rmseText);
        for (std::size_t i = 0; i < step.parameterTexts.size(); ++i)
            m_controls.setValueText(static_cast<int>(i), step.parameterTexts[i]);
    };
    observer.warning = [this](const std::string& text) { m_controls.setWarning(text); };
    const FitResult result = marquardtFit(m_data.table, m_data.p, settings, observer);

    m_controls.setWarning(result.warning);
    // The kept run's count: after a second run the boxes show that run's steps.
    m_controls.setIterationText(std::to_string(result.iterations));
    const auto count = static_cast<std::size_t>(m_shared.parameterCount);
    for (std::size_t i = 0; i < count; ++i) {
        // The rows show what the fit kept, also when no step was accepted
        // and a start value typed outside its bounds was taken into them.
        m_controls.setValueText(static_cast<int>(i), formatNumber(m_data.p[i]));
        m_controls.setStatusText(static_cast<int>(i), result.rowLabels[i]);
        // Lets handBackParameters pass this row's value on to the main window.
        m_data.parameterSet[i] = true;
    }
    m_controls.setRmseText(result.rmseText);
    m_controls.setAicText(result.aicText);
    plotVariogram();
    // As in readModelChoice, positions count from 0: with a maximum of 2, a value of 1.5 goes to
    // floor(1000 x 1.5 / 2) = 750.
    for (std::size_t i = 0; i < count; ++i) placeSlider(static_cast<int>(i), m_data.p[i], 0.0);
}

// Reports on m_data.p as it stands: the value boxes are not read again and nothing is refitted.
void FitModule::saveReport() {
    m_host.transferToMain();
    const std::optional<std::string> name = m_host.reportFileName(kDefaultReportName);
    // Leaves before the weights are touched when no file name was given.
    if (!name) return;
    int code = m_controls.weightingPosition();
    // The table may still hold the weights of a loaded block, so they are worked out again for the
    // weighting now chosen.
    recomputeWeights(m_data.table, m_data.rows, code, m_shared.weightType);
    std::vector<std::string> warnings;
    const FitReport report = evaluateFitReport(m_data.table, m_data.rows, m_data.p, m_shared.modelNumber,
                                               m_shared.parameterCount, m_shared.weightType, warnings);
    for (const std::string& warning : warnings) m_controls.setWarning(warning);
    // writeLineFile hands back a text only when there is a problem to show; after a good write no
    // message appears.
    if (const auto problem = frontend::writeLineFile(*name, fitReportLines(report))) m_host.message(*problem);
}

}  // namespace kestro::workbench
