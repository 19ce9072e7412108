/*
 * Settles the sign of SIGSQR, NEST, the within-block variance and the estimator, in between
 * writing the model and settings sections of the report. The model, RADIUS, MINPTS, MAXPTS and the
 * prediction points must be settled before the call, because all of them are read here.
 */
#include "engine/core/stages/kriging_setup.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/core/kriging/block_gamma.hpp"
#include "engine/core/kriging/kriging_estimator.hpp"
#include "engine/core/kriging/kriging_system_size.hpp"
#include "engine/core/kriging/point_gamma.hpp"
#include "engine/core/output/output_records.hpp"
#include "engine/core/output/report_sections.hpp"
#include "platform/numeric/memory_shortage.hpp"

namespace kestro::engine {

Flow reportKrigingSettings(RunContext& run) {
    PredictionRun& prediction = run.prediction;
    const Settings& s = run.settings();
    RunValues& values = run.values;
    std::error_code error;
    // The section takes SIGSQR straight from the settings, before the sign is turned in
    // run.values. Passing an error code keeps an unreadable working directory from throwing; the
    // path is then empty.
    run.report << modelSection(s.SIGSQR, values.model, values.localVariogram,
                               std::filesystem::current_path(error));
    // The kriging system takes the measurement-error variance as a negative diagonal.
    values.SIGSQR = s.SIGSQR > 0 ? -s.SIGSQR : s.SIGSQR;

    run.report << anisotropySection(s.ISOMOD, run.switches.geos, s.PHI, s.PSIN, s.PCOS);
    run.report << radiusSection(values.RADIUS);
    run.report << neighbourLimitsSection(values.MINPTS, values.MAXPTS);

    const PointGammaSettings pointGamma = withModel(makePointGammaSettings(s), values.model);
    prediction.NEST = s.NEST;
    if (run.switches.punctual) {
        run.report << punctualSection();
    } else if (!values.localVariogram) {
        // Reached for block kriging with one model for the whole run; with a local variogram both
        // this variance and its section are skipped.
        prediction.withinBlockVariance = blockToBlockGamma(pointGamma, s.XSIDE, s.YSIDE, s.NEST);
        run.report << blockSection(s.XSIDE, s.YSIDE, prediction.withinBlockVariance);
    }
    prediction.estimator = numeric::holdOrThrow(
        "a kriging system for MAXPTS = " + std::to_string(values.MAXPTS), krigingSystemBytes(values.MAXPTS),
        kLowerMaxptsAdvice,
        [&] { return std::make_unique<KrigingEstimator>(values.MAXPTS, pointGamma); });

    if (prediction.fromGridFile)
        run.reportAndWindow(gridFileCountSection(prediction.pointCount));
    else
        run.reportAndWindow(regularGridSection(s.DSTINC, prediction.grid.rows, prediction.grid.columns,
                                               prediction.pointCount));
    return Flow::Continue;
}

}  // namespace kestro::engine
