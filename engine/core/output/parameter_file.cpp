/*
 * Creates the parameter file with its header and then adds a row per call, so the open must come
 * first.
 */
#include "core/output/parameter_file.hpp"


namespace kestro::engine {

Flow OPEN_PARAM_FILE(RunContext& run) {
    Settings& s = run.settings;
    s.PARFIL = parameterFileName(s);
    run.prediction.parameters.open(s.PARFIL, std::ios::out | std::ios::trunc);
    if (!run.prediction.parameters)
        return ioErrorStop(run, s.PARFIL + ": cannot create the parameter file (PARFIL); check the "
                                           "name and the permissions of the output directory");
    run.prediction.parameters << parameterFileHeader(s.MODTYP);
    return Flow::Continue;
}

void WRITE_LOCAL_PARAMS(RunContext& run, double X, double Y, const fit::ModelSettings& inUse) {
    // The copy keeps the run's MODTYP, which also chose the header's columns; only the fitted
    // coefficients come from `inUse`. lastRmse must already belong to this point.
    Settings model = run.settings;
    model.CO = inUse.CO;
    model.C1 = inUse.C1;
    model.A1 = inUse.A1;
    model.C2 = inUse.C2;
    model.A2 = inUse.A2;
    model.ALFA = inUse.ALFA;
    run.prediction.parameters << parameterFileRow(X, Y, model, run.prediction.lastRmse);
}

}  // namespace kestro::engine
