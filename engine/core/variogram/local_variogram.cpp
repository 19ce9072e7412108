/*
 * Fits a variogram for one neighbourhood after another, on its values or its trend residuals,
 * carrying the fit state and the model from one call to the next, so the order of calls can
 * matter.
 */
#include "engine/core/variogram/local_variogram.hpp"

#include <utility>


namespace kestro::engine {

LocalVariogram::LocalVariogram(const VariogramOptions& options, float& lastRmse)
    : m_options(options), m_lastRmse(lastRmse) {
    m_options.local = true;
}

LocalFit LocalVariogram::fitLocalVariogram(const NeighbourhoodCopy& neighbours, LocalTrend* trend) {
    ++m_fits;
    VariogramEstimate estimate;
    if (trend != nullptr) {
        LocalTrendEstimate withTrend = localTrendVariogram(neighbours, *trend, m_options, m_state);
        m_lastTrend = withTrend.trend;
        estimate = std::move(withTrend.variogram);
    } else {
        estimate = estimateVariogram(neighbours.x, neighbours.y, neighbours.z, m_options, m_state);
    }
    // Stored before the status test, so a caller can still ask why a fit failed.
    m_lastStatus = estimate.status;
    m_lastStopRecord = estimate.stopRecord;

    LocalFit result;
    if (estimate.status != VariogramStatus::ok) return result;
    // The next neighbourhood's fit starts from this model's unfitted values, as the run's settings would.
    m_options.model = estimate.model;
    // Reached only after success: a failed neighbourhood leaves the previous RMSE and model in
    // place.
    m_lastRmse = estimate.RMSE32;
    result.fitted = true;
    result.model = estimate.model;
    return result;
}

}  // namespace kestro::engine
