/*
 * Defaults the constructor and destructor out of line, after the estimator's header.
 */
#include "core/prediction_run.hpp"

#include "core/kriging_estimator.hpp"

namespace kestro::engine {

PredictionRun::PredictionRun() = default;
PredictionRun::~PredictionRun() = default;

}  // namespace kestro::engine
