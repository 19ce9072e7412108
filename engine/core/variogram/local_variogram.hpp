#pragma once
// The variogram fitted afresh in each neighbourhood of a local-variogram run,
// on the neighbours' values or on the residuals of their local trend. The fit
// state lives here for the whole run, so every fit starts from the bounds the
// first one fixed, as the global fit does.
#include <cstdint>
#include <string>

#include "engine/core/kriging/neighbourhood_hooks.hpp"
#include "engine/core/variogram/estimate_variogram.hpp"
#include "engine/core/variogram/local_trend.hpp"

namespace kestro::engine {

// The local fit as the estimator's hooks: it draws nothing itself (the run's
// hooks draw the neighbourhood and pass the fit on to this object).
class LocalVariogram final : public NeighbourhoodHooks {
public:
    // `lastRmse` takes the RMSE of every successful fit (32-bit, as the
    // parameter file writes it); it must outlive this object.
    LocalVariogram(const VariogramOptions& options, float& lastRmse);

    // The model fitted to the neighbourhood, or fitted = false when its
    // variogram could not be estimated (fewer than four lag classes, or a
    // fitter stop): that point fails and the run goes on. With `trend`, the
    // trend is fitted first and the variogram is that of its residuals.
    LocalFit fitLocalVariogram(const NeighbourhoodCopy& neighbours, LocalTrend* trend) override;
    void plotNeighbourhood(float, float, const NeighbourhoodCopy&) override {}

    // The outcome of the last fit, for a caller that reports more than the failure.
    VariogramStatus lastStatus() const { return m_lastStatus; }
    TrendStatus lastTrend() const { return m_lastTrend; }
    // The fitter's fatal record when lastStatus() is fitStopped.
    const std::string& lastStopRecord() const { return m_lastStopRecord; }
    std::int64_t fits() const { return m_fits; }
    // Draws taken from the fit's uniform generator so far (it supplies the
    // default maximum distance), and a move to any point of its sequence.
    std::uint64_t draws() const { return m_state.uniform.position(); }
    void seekDraws(std::uint64_t position) { m_state.uniform.seek(position); }
    // Where the following fits draw their variogram (null: nowhere).
    void setPlot(VariogramPlot* plot) { m_options.plot = plot; }

private:
    VariogramOptions m_options;
    VariogramFitState m_state;
    float& m_lastRmse;
    VariogramStatus m_lastStatus = VariogramStatus::ok;
    TrendStatus m_lastTrend = TrendStatus::fitted;
    std::string m_lastStopRecord;
    std::int64_t m_fits = 0;
};

}  // namespace kestro::engine
