/*
 * Writes the kriging settings to the run's report and leaves the prediction state ready for
 * kriging points. One settings object feeds both, so order matters: the model is reported first,
 * then SIGSQR changes sign, and the variogram settings are built from the result.
 */
#include "core/kriging/kriging_setup.hpp"

#include <filesystem>
#include <memory>
#include <system_error>

#include "core/kriging/block_gamma.hpp"
#include "core/kriging/kriging_estimator.hpp"
#include "core/kriging/point_gamma.hpp"
#include "core/output/output_records.hpp"
#include "core/output/report_sections.hpp"

namespace kestro::engine {

Flow reportKrigingSettings(RunContext& run) {
    PredictionRun& prediction = run.prediction;
    Settings& s = run.settings;
    std::error_code error;
    // The error_code overload yields an empty path instead of throwing when the current directory
    // can't be read.
    run.report << REPORT_MODEL(s, run.switches.localVariogram, std::filesystem::current_path(error));
    // The kriging system takes the measurement-error variance as a negative diagonal.
    if (s.SIGSQR > 0) s.SIGSQR = -s.SIGSQR;

    run.report << anisotropySection(s.ISOMOD, run.switches.geos, s.PHI, s.PSIN, s.PCOS);
    run.report << radiusSection(s.RADIUS);
    run.report << neighbourLimitsSection(s.MINPTS, s.MAXPTS);

    const PointGammaSettings pointGamma = makePointGammaSettings(s);
    prediction.NEST = s.NEST;
    if (run.switches.punctual) {
        run.report << punctualSection();
    } else if (!run.switches.localVariogram) {
        // Skipped with a local variogram: the model then changes with each neighbourhood's fit, so
        // no single block value holds for the run.
        prediction.withinBlockVariance = BLOCK_BLOCK_GAMMA(pointGamma, s.XSIDE, s.YSIDE, s.NEST);
        run.report << blockSection(s.XSIDE, s.YSIDE, prediction.withinBlockVariance);
    }
    // Arrays are sized here once, so MAXPTS must already be final.
    prediction.estimator = std::make_unique<KrigingEstimator>(s.MAXPTS, pointGamma);

    if (prediction.fromGridFile)
        run.reportAndWindow(gridFileCountSection(prediction.pointCount));
    else
        run.reportAndWindow(regularGridSection(s.DSTINC, prediction.grid.rows, prediction.grid.columns,
                                               prediction.pointCount));
    return Flow::Continue;
}

}  // namespace kestro::engine
