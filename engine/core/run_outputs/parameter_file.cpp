/*
 * Opens the parameter file and adds its rows through the stream kept in run.prediction. The
 * opening must succeed before the first row is written, and a stopped run discards the stream.
 */
#include "engine/core/run_outputs/parameter_file.hpp"

#include "platform/files/open_failure.hpp"

namespace kestro::engine {

Flow openParameterFile(RunContext& run) {
    const std::string name = parameterFileName(run.settings());
    run.prediction.parameters.open(name);
    if (!run.prediction.parameters.isOpen())
        return ioErrorStop(run, name + ": cannot create the parameter file (PARFIL): " +
                                    files::notOpenedReason(run.prediction.parameters));
    run.prediction.parameters << parameterFileHeader(run.settings().MODTYP);
    return Flow::Continue;
}

void writeLocalParameters(RunContext& run, double X, double Y, const fit::ModelSettings& inUse) {
    // The RMSE is the last fit's, so the row must be written before another point is fitted.
    run.prediction.parameters << parameterFileRow(X, Y, inUse, run.prediction.lastRmse);
}

}  // namespace kestro::engine
