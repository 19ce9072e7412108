/*
 * Defaults the constructor and destructor after the include that completes KrigingEstimator, which
 * its unique_ptr needs.
 */
#include "engine/core/prediction/prediction_run.hpp"

#include "engine/core/kriging/kriging_estimator.hpp"

namespace kestro::engine {

PredictionRun::PredictionRun() = default;
PredictionRun::~PredictionRun() = default;

}  // namespace kestro::engine
