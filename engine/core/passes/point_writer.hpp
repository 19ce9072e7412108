#pragma once
// The run's own thread's part of the kriging passes: every point written in
// point order (kriged output, report lines, parameter rows, the standard
// output's exact hits, the neighbourhood, variogram and map plots) while it
// carries the state the serial run would have after each point. A point a
// thread kriged from another state is kriged again here.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/passes/batch_kriging.hpp"
#include "engine/core/passes/point_batch.hpp"
#include "engine/core/run_outputs/run_plots.hpp"
#include "engine/core/run_outputs/variogram_plotter.hpp"
#include "engine/core/run_state/run_context.hpp"

namespace kestro::engine {

// Formats the slot's kriged output record when it was kriged.
void formatKrigedRecord(PointSlot& slot);

class PointWriter {
public:
    PointWriter(RunContext& run, const KrigingOptions& options);

    // Variogram plots are on: the threads record each local fit's plot.
    bool drawsVariograms() const { return m_variogramPlotter.has_value(); }
    // The thread that krigs points again; set before the first point.
    void setOwnWorker(std::unique_ptr<KrigingWorker> worker) { m_ownWorker = std::move(worker); }

    // The serial run's state after the points written so far.
    const SerialState& serial() const { return m_serial; }

    // A prediction point on a datum takes the datum's value with no error.
    void exactHit(const PointScratch::Record& point, std::int32_t datum);
    // The adaptive search found no neighbourhood.
    void noNeighbourhood(const PointScratch::Record& point);
    // A point kriged by a thread (or again here); widens `summary`.
    void kriged(PointSlot& slot, Summary& summary);

    // Leaves the block discretisation, block variance and last RMSE in the run.
    void finish();

    // The first point whose prediction or standard error the kriged output
    // cannot write (it would show asterisks), said for a message; the run stops on it.
    const std::optional<std::string>& unwritable() const { return m_unwritable; }

private:
    bool fromSerialState(const PointSlot& slot, bool rebuild) const;
    void plotNeighbourhood(const PointSlot& slot);
    void writeParameters(const PointScratch::Record& point);
    void checkWritable(const PointScratch::Record& point, float prediction, float standardError);

    RunContext& m_run;
    const DataSet& m_data;
    KrigingOptions m_options;
    SerialState m_serial;
    std::unique_ptr<KrigingWorker> m_ownWorker;
    std::optional<VariogramPlotter> m_variogramPlotter;  // each local fit drawn, with variogram plots on
    std::unique_ptr<RunNeighbourhoodHooks> m_plotHooks;  // map plots on
    std::vector<float> m_copyX, m_copyY, m_copyZ;
    std::optional<std::string> m_unwritable;
};

}  // namespace kestro::engine
