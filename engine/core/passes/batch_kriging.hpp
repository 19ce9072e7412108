#pragma once
// One kriging thread of a batch: its own estimator, local fit and search
// scratch, sized once. It krigs the points handed to it in order, reusing its
// stored inverse while they stay in the neighbourhood it was built for (and
// its local model came from the same draws), and records for each point the
// state it started from.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/data/data_set.hpp"
#include "engine/core/kriging/kriging_estimator.hpp"
#include "engine/core/passes/point_batch.hpp"
#include "engine/core/variogram/estimate_variogram.hpp"
#include "engine/core/variogram/local_variogram.hpp"

namespace kestro::engine {

class KrigingWorker {
public:
    // `local`: the local fit's options (null for a global variogram);
    // `recordPlots`: keep each local fit's variogram plot for the run to draw.
    KrigingWorker(std::int32_t MAXPTS, const PointGammaSettings& pointGamma,
                  const KrigingOptions& options, const VariogramOptions* local, bool recordPlots);
    ~KrigingWorker();
    KrigingWorker(const KrigingWorker&) = delete;
    KrigingWorker& operator=(const KrigingWorker&) = delete;

    // The block state the serial run has reached: every unit of points starts from it.
    void startFrom(const SerialState& state);

    // Krigs the slot's point from its neighbourhood's list; with `fresh` the
    // system is set up anew whatever the thread kept. A local fit starts at
    // generator position `fitDraw`.
    void krige(PointSlot& slot, std::span<const float> X, std::span<const float> Y,
               std::span<const float> Z, std::uint64_t fitDraw, bool fresh);
    // The same from the run's data, with their coordinates in 64 bits where it has them.
    void krige(PointSlot& slot, const DataSet& data, std::uint64_t fitDraw, bool fresh);

    // The radius search's distances.
    std::span<float> distances() { return m_distances; }

private:
    class Hooks;
    void krige(PointSlot& slot, std::span<const float> X, std::span<const float> Y, std::span<const float> Z,
               std::uint64_t fitDraw, bool fresh, const FullCoordinates* full);

    KrigingOptions m_options;
    KrigingEstimator m_estimator;
    float m_rmse = 0;
    std::unique_ptr<LocalVariogram> m_local;
    std::unique_ptr<Hooks> m_hooks;
    bool m_recordPlots = false;
    std::vector<float> m_distances;
    // What the stored inverse was built for.
    std::int64_t m_chain = 0;
    std::uint64_t m_modelDraw = 0;
    std::int32_t m_NEST = 0;
    float m_BVAR = 0;
};

}  // namespace kestro::engine
