#pragma once
// The plots the kriging passes draw: the map point after each prediction and,
// through the estimator's hooks, the neighbourhood whenever it changes.
#include "engine/core/kriging/neighbourhood_hooks.hpp"
#include "engine/core/run_state/run_context.hpp"

namespace kestro::engine {

// The hooks the passes hand to the estimator. The neighbourhood plot is drawn
// here when map plots are on; the local variogram fit is passed on to the
// object set with setLocalFit (none: no model, so the point fails).
class RunNeighbourhoodHooks final : public NeighbourhoodHooks {
public:
    explicit RunNeighbourhoodHooks(RunContext& run);

    void setLocalFit(NeighbourhoodHooks* local) { m_local = local; }

    void plotNeighbourhood(float XP, float YP, const NeighbourhoodCopy& neighbours) override;
    LocalFit fitLocalVariogram(const NeighbourhoodCopy& neighbours, LocalTrend* trend) override;

private:
    ui::GraphicsWindow* m_window;  // null when map plots are off
    NeighbourhoodPlotState& m_state;
    Rectangle m_rectangle;
    NeighbourhoodHooks* m_local = nullptr;
};

// The map point of a predicted point (exact hits included), when map plots
// are on: (PX, PY) in reduced coordinates, V the prediction as written.
void plotMapPoint(RunContext& run, float PX, float PY, float V);

}  // namespace kestro::engine
