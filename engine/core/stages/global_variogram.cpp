/*
 * Estimates the run's global variogram and stores the fitted model in the run's values for later
 * stages. Starting values come from the data variance and the search radius, so both must be known
 * first, as must the choice between a local and a global variogram. Large data sets are estimated
 * from subsamples drawn with the run's generator, which therefore has to be seeded beforehand.
 */
#include "engine/core/stages/global_variogram.hpp"

#include <optional>
#include <string>

#include "engine/core/output/paragraphs.hpp"
#include "engine/core/run_outputs/variogram_plotter.hpp"
#include "engine/core/variogram/estimate_variogram.hpp"
#include "engine/core/variogram/fit_bounds_note.hpp"
#include "engine/core/variogram/subsample_variogram.hpp"
#include "engine/core/variogram/variogram_report.hpp"

namespace kestro::engine {

namespace {

// The second sill starts at this multiple of the data variance (the 32-bit 1.2).
constexpr float kSecondSillStart = 1.2f;

Flow tooFewLagsStop(RunContext& run, std::int32_t m) {
    // The record and the box's text end the report once the run has stopped.
    run.stopText(tooFewLagsRecord(m));
    return stopBox(run, kTooFewLagsMessage);
}

}  // namespace

// The added ones keep a zero hundredth, second, minute or hour from turning a whole product into
// 0. At midnight exactly, with year 2000, month 3 and day 15, the seeds are 2000, 3, 15 and 1.
Flow seedGenerator(RunContext& run) {
    const StartClock& c = run.startClock;
    run.generator.seed((c.hundredths + 1) * c.year, c.month * (c.second + 1), c.day * (c.minute + 1),
                       (c.second + 1) * (c.hour + 1));
    return Flow::Continue;
}

// A variance of 10 and a RADIUS of 50 give CO 0, C1 10, A1 25, C2 12 and A2 50. MODTYP and ALFA
// keep their values.
void setVariogramStartValues(fit::ModelSettings& model, float dataVariance, float RADIUS) {
    model.CO = 0.0f;
    model.C1 = dataVariance;
    model.A1 = RADIUS / 2.0f;
    model.C2 = kSecondSillStart * dataVariance;
    model.A2 = RADIUS;
}

VariogramOptions variogramOptions(const RunContext& run, bool local, VariogramPlot* plot) {
    const Settings& s = run.settings();
    VariogramOptions options;
    options.lags = {s.NLAG, s.HMAX, s.TOLAG, s.IWEI};
    // Taken from the run's values, not the settings, so the starting values must be set before the
    // options are built.
    options.model = run.values.model;
    options.local = local;
    options.dataVariance = run.statistics.VAR;
    options.plot = plot;
    return options;
}

Flow estimateGlobalVariogram(RunContext& run, VariogramPlot* plot) {
    if (!run.switches.computeVariogram) return Flow::Continue;
    setVariogramStartValues(run.values.model, run.statistics.VAR, run.values.RADIUS);
    // The starting values are set before this return, so a run with a local variogram has them
    // too.
    if (run.values.localVariogram) return Flow::Continue;

    const VariogramOptions options = variogramOptions(run, false, plot);

    VariogramFitState state;
    const DataSet& data = run.data;
    const VariogramEstimate estimate =
        data.size() > kVariogramSubsetSize
            ? subsampleVariogram(data.X, data.Y, data.Z, options, state, run.generator)
            : estimateVariogram(data.X, data.Y, data.Z, options, state);

    switch (estimate.status) {
    case VariogramStatus::fewerThanFourClasses:
        return tooFewLagsStop(run, estimate.table.size());
    case VariogramStatus::tooManyLags:
        return settingStop(run, "NLAG = " + std::to_string(run.settings().NLAG) + ": at most " +
                                    std::to_string(kMaxLagCount) +
                                    " lags can be formed; check the control file");
    case VariogramStatus::fitStopped:
        run.windowText(estimate.stopRecord);
        return Flow::Stop;
    case VariogramStatus::ok:
        break;
    }
    // Reached only when the status is ok; after a stop the run's values still hold the starting
    // model.
    run.values.model = estimate.model;
    run.report << variogramEstimateSection(estimate.table, estimate.fitted, estimate.RMSE);
    run.values.fitNotes = fitBoundParagraphs(estimate, run.values.model.MODTYP);
    run.reportAndWindow(paragraphSection(run.values.fitNotes));
    return Flow::Continue;
}

Flow estimateGlobalVariogram(RunContext& run) {
    // The plotter lives until this function returns, so the pointer stays valid throughout the
    // estimate; without a plotter it is null.
    std::optional<VariogramPlotter> plotter = variogramPlotter(run);
    return estimateGlobalVariogram(run, plotter ? &*plotter : nullptr);
}

}  // namespace kestro::engine
