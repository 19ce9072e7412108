/*
 * Krigs points one at a time on a worker's own estimator, carrying the block state and the key of
 * the stored system from call to call. startFrom loads the block state; each krige call then fills
 * the slot's outcome with the state before and after, the result and the model behind it. Points
 * sharing a chain and draw position can share one system, so the order of calls matters.
 */
#include "engine/core/passes/batch_kriging.hpp"

namespace kestro::engine {

// The estimator's hooks inside a thread: local fits only (the run draws the
// neighbourhoods itself, in point order); says whether the last fit gave a model.
class KrigingWorker::Hooks final : public NeighbourhoodHooks {
public:
    explicit Hooks(LocalVariogram* local) : m_local(local) {}
    void plotNeighbourhood(float, float, const NeighbourhoodCopy&) override {}
    LocalFit fitLocalVariogram(const NeighbourhoodCopy& neighbours, LocalTrend* trend) override {
        if (m_local == nullptr) return {};
        const LocalFit fit = m_local->fitLocalVariogram(neighbours, trend);
        m_fitted = fit.fitted;
        return fit;
    }
    void clear() { m_fitted = false; }
    bool fitted() const { return m_fitted; }

private:
    LocalVariogram* m_local;
    bool m_fitted = false;
};

// MAXPTS is clamped at 0 before the cast: -1 turned straight into a size_t would ask for an
// enormous buffer.
KrigingWorker::KrigingWorker(std::int32_t MAXPTS, const PointGammaSettings& pointGamma,
                             const KrigingOptions& options, const VariogramOptions* local,
                             bool recordPlots)
    : m_options(options), m_estimator(MAXPTS, pointGamma), m_recordPlots(recordPlots),
      m_distances(static_cast<std::size_t>(std::max<std::int32_t>(MAXPTS, 0))) {
    // The run draws the neighbourhood plots; the thread copies neighbours only to fit them.
    m_options.map = false;
    if (local != nullptr) m_local = std::make_unique<LocalVariogram>(*local, m_rmse);
    m_hooks = std::make_unique<Hooks>(m_local.get());
}

// Defined here, where Hooks is complete, because unique_ptr cannot delete an incomplete type.
KrigingWorker::~KrigingWorker() = default;

void KrigingWorker::startFrom(const SerialState& state) {
    m_NEST = state.NEST;
    m_BVAR = state.BVAR;
}

void KrigingWorker::krige(PointSlot& slot, std::span<const float> X, std::span<const float> Y,
                          std::span<const float> Z, std::uint64_t fitDraw, bool fresh) {
    krige(slot, X, Y, Z, fitDraw, fresh, nullptr);
}

void KrigingWorker::krige(PointSlot& slot, const DataSet& data, std::uint64_t fitDraw, bool fresh) {
    if (!data.hasCoordinates64()) {
        krige(slot, data.X, data.Y, data.Z, fitDraw, fresh, nullptr);
        return;
    }
    // The point as its record holds it, less the data's false origin as the data were.
    const FullCoordinates full{data.X64, data.Y64, slot.point.x - data.origin.x, slot.point.y - data.origin.y};
    krige(slot, data.X, data.Y, data.Z, fitDraw, fresh, &full);
}

void KrigingWorker::krige(PointSlot& slot, std::span<const float> X, std::span<const float> Y,
                          std::span<const float> Z, std::uint64_t fitDraw, bool fresh,
                          const FullCoordinates* full) {
    KrigedPoint& outcome = slot.outcome;
    outcome = KrigedPoint{};
    outcome.NESTin = m_NEST;
    outcome.BVARin = m_BVAR;
    // A point that reuses the stored system may run no fit, so the flag of an earlier point must
    // not linger.
    m_hooks->clear();
    if (m_local) {
        slot.plot.clear();
        m_local->setPlot(m_recordPlots ? &slot.plot : nullptr);
        m_local->seekDraws(fitDraw);
    }
    // With chain 7 and draw 500 stored, a slot of chain 7 at draw 500 leaves this false; chain 8
    // or draw 620 makes it true.
    const bool changed = fresh || slot.chain != m_chain || fitDraw != m_modelDraw;
    const std::int64_t rebuildsBefore = m_estimator.rebuilds();
    const auto count = static_cast<std::size_t>(slot.count);
    outcome.result = m_estimator.krigePoint(
        X, Y, Z, slot.point.reducedX, slot.point.reducedY, changed, slot.count,
        std::span<const std::int32_t>(slot.chainList, count), m_options, m_BVAR, m_NEST,
        m_local ? m_hooks.get() : nullptr, full);
    outcome.rebuilt = m_estimator.rebuilds() != rebuildsBefore;
    // The key moves only with a real rebuild, so it keeps describing the stored system. A fit
    // starting at draw 500 and ending at 620 records 120 draws taken.
    if (outcome.rebuilt) {
        m_chain = slot.chain;
        m_modelDraw = fitDraw;
        if (m_local) outcome.drawsTaken = m_local->draws() - fitDraw;
        outcome.fitted = m_hooks->fitted();
    }
    // After reuse this is the draw position the stored model was built from, kept from the earlier
    // rebuild.
    outcome.modelDraw = m_modelDraw;
    outcome.model = m_estimator.pointGamma().model;
    outcome.rmse = m_rmse;
    outcome.NESTout = m_NEST;
    outcome.BVARout = m_BVAR;
}

}  // namespace kestro::engine
