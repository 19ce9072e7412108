#include "engine/core/passes/kriging_passes.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

#include "engine/core/kriging/kriging_system_size.hpp"
#include "engine/core/passes/batch_kriging.hpp"
#include "engine/core/passes/out_of_reach.hpp"
#include "engine/core/passes/point_batch.hpp"
#include "engine/core/passes/point_writer.hpp"
#include "engine/core/passes/thread_count.hpp"
#include "engine/core/passes/worker_pool.hpp"
#include "engine/core/plots/plot_colours.hpp"
#include "engine/core/run_outputs/parameter_file.hpp"
#include "engine/core/search/neighbour_search.hpp"
#include "engine/core/stages/global_variogram.hpp"
#include "platform/numeric/edit_format.hpp"
#include "platform/numeric/free_format_writer.hpp"
#include "platform/numeric/memory_shortage.hpp"

namespace kestro::engine {

namespace {

using Record = PointScratch::Record;

constexpr std::string_view kTooFewNeighbours = "Cannnot find enough neighbourhood points ";
// The pass-2 radius, as a multiple of the first.
constexpr float kWiderRadiusFactor = 10.0f;
// Points per batch for each thread: enough to share out evenly, few enough
// that the run writes results soon after they are kriged.
constexpr std::int64_t kBatchPointsPerThread = 256;
// Most points per batch, which bounds the batch's lists (MAXPTS each) however many threads run.
constexpr std::int64_t kMostBatchPoints = 4096;
// Points a thread searches as one task.
constexpr std::int64_t kSearchTaskPoints = 16;
// Points a thread krigs as one task at least, and at most while its
// neighbourhood goes on (a task starting inside a neighbourhood rebuilds its
// system once more than the serial run would).
constexpr std::int64_t kKrigeTaskPoints = 8;
constexpr std::int64_t kLongestKrigeTask = 64;

// The report's line when fewer threads krige than were asked for.
std::string threadShortfallLine(std::int32_t ran, std::int32_t asked, const std::string& reason) {
    return "          Kriged on " + std::to_string(ran) + " of the " + std::to_string(asked) +
           " threads asked for (" + reason + ")\n";
}

const std::string& clearLine() {
    static const std::string line = numeric::FreeFormatLine().text(std::string(46, ' ')).str();
    return line;
}

// The data's range in the units the results are written in: the values' own
// for a lognormal run, whose data are their logarithms. Data of one value
// have none, and their magnitude stands for it.
double valueRange(const DataSet& data, bool lognormal) {
    double low = data.valueMin, high = data.valueMax;
    if (lognormal) {
        low = std::exp(low);
        high = std::exp(high);
    }
    if (high - low > 0.0) return high - low;
    const double magnitude = std::max(std::abs(low), std::abs(high));
    return magnitude > 0.0 ? magnitude : 1.0;
}

// The run's kriging switches and values.
KrigingOptions krigingOptions(const RunContext& run) {
    const Switches& sw = run.switches;
    KrigingOptions options;
    options.ordinary = sw.ordinary;
    options.punctual = sw.punctual;
    options.XSIDE = run.settings().XSIDE;
    options.YSIDE = run.settings().YSIDE;
    options.MEAN = run.statistics.MEAN;
    options.local = run.values.localVariogram;
    options.lognormal = sw.lognormal;
    options.trend = sw.trend;
    options.convex = sw.convex;
    options.map = sw.map;
    options.SIGSQR = run.values.SIGSQR;
    options.valueRange = valueRange(run.data, sw.lognormal);
    options.checkRounding = run.options.checkRounding;
    return options;
}

// The progress and neighbourhood messages go to the plot window when plots
// are on, else to the text window.
class ProgressOutput {
public:
    explicit ProgressOutput(RunContext& run)
        : m_text(run.text), m_graphics(run.plotWindow) {}
    void at(int row, int column, std::string_view text) {
        if (m_graphics != nullptr) {
            // Text takes the drawing colour, which the map changes point by point.
            m_graphics->setColour(ui::Colour::palette(kBrightWhite));
            m_graphics->textAt(row, column, text);
        } else if (m_text != nullptr) {
            m_text->writeAt(row, column, text);
        }
    }
    static std::string progressLine(std::int64_t done, std::int64_t total) {
        static const numeric::EditFormat format("('  Kriging point ',I10,' of ',I10)");
        std::string line = format.format({done, total});
        if (!line.empty() && line.back() == '\n') line.pop_back();
        return line;
    }

private:
    ui::TextWindow* m_text;
    ui::GraphicsWindow* m_graphics;
};

class Passes {
public:
    explicit Passes(RunContext& run)
        : m_run(run), m_prediction(run.prediction), m_settings(run.settings()), m_values(run.values),
          m_radius(run.values.RADIUS), m_data(run.data),
          m_progress(run), m_options(krigingOptions(run)),
          m_writer(run, m_options) {
        startThreads(krigingThreadCount());
        const std::int32_t MAXPTS = std::max<std::int32_t>(m_values.MAXPTS, 0);
        const std::int64_t batch = std::min(kBatchPointsPerThread * m_pool->threads(), kMostBatchPoints);
        const auto capacity = static_cast<std::size_t>(MAXPTS);
        const double listBytes = static_cast<double>(batch) * (sizeof(PointSlot) + 2.0 * MAXPTS * sizeof(std::int32_t));
        const std::string lists = "the neighbour lists of " + numeric::groupedCount(batch) +
                                  " prediction points for MAXPTS = " + std::to_string(MAXPTS);
        numeric::holdOrThrow(lists, listBytes, kLowerMaxptsAdvice, [&] {
            m_slots.resize(static_cast<std::size_t>(batch));
            m_lists.resize(static_cast<std::size_t>(batch) * capacity * 2);
            m_trail.order.resize(capacity);
            m_trail.sorted.resize(capacity);
            m_taskStarts.reserve(m_slots.size() + 1);
        });
        for (std::size_t s = 0; s < m_slots.size(); ++s) {
            m_slots[s].list = std::span<std::int32_t>(m_lists).subspan(2 * s * capacity, capacity);
            m_slots[s].sorted = std::span<std::int32_t>(m_lists).subspan((2 * s + 1) * capacity, capacity);
        }
    }

    Flow run() {
        PointScratch deferred2;
        if (!deferred2.isOpen()) return scratchFailure();
        pass1(deferred2);
        if (deferred2.count() > 0 && !outputFailed()) {
            PointScratch deferred3;
            if (!deferred3.isOpen()) return scratchFailure();
            pass2(deferred2, deferred3);
            if (deferred3.count() > 0 && !outputFailed()) pass3(deferred3);
        }
        m_writer.finish();
        if (outputFailed()) return outputFailure();
        if (!m_scratchOk) return scratchFailure();
        return Flow::Continue;
    }

private:
    // A kriging system for each of `asked` threads, and the threads: as many
    // as memory and the system allow, down to the run's own thread alone,
    // which always needs two systems (one to krige again in point order).
    // The report says so when fewer threads run than were asked for.
    void startThreads(std::int32_t asked) {
        const std::int32_t MAXPTS = std::max<std::int32_t>(m_values.MAXPTS, 0);
        const KrigingEstimator& estimator = *m_prediction.estimator;
        std::unique_ptr<VariogramOptions> local;
        if (m_options.local) {
            local = std::make_unique<VariogramOptions>(variogramOptions(m_run, true, nullptr));
            m_drawsForFits = local->lags.HMAX <= 0.0f;
        }
        const bool recordPlots = m_options.local && m_writer.drawsVariograms();
        const auto makeWorker = [&] {
            return std::make_unique<KrigingWorker>(MAXPTS, estimator.pointGamma(), m_options, local.get(),
                                                   recordPlots);
        };
        const std::string ownSystems =
            "the kriging systems of the run's own thread for MAXPTS = " + std::to_string(MAXPTS);
        numeric::holdOrThrow(ownSystems, 2 * krigingSystemBytes(MAXPTS), kLowerMaxptsAdvice, [&] {
            m_workers.reserve(static_cast<std::size_t>(asked));
            m_writer.setOwnWorker(makeWorker());
            m_workers.push_back(makeWorker());
        });
        std::string shortfall;
        while (static_cast<std::int32_t>(m_workers.size()) < asked) {
            try {
                m_workers.push_back(makeWorker());
            } catch (const std::bad_alloc&) {
                shortfall = "not enough memory for more kriging systems";
                break;
            }
        }
        m_pool.emplace(static_cast<std::int32_t>(m_workers.size()));
        if (!m_pool->shortfall().empty()) shortfall = "the system would start no more: " + m_pool->shortfall();
        m_workers.resize(static_cast<std::size_t>(m_pool->threads()));
        if (m_pool->threads() < asked) m_run.report << threadShortfallLine(m_pool->threads(), asked, shortfall);
    }

    Flow scratchFailure() {
        return ioErrorStop(m_run, "a temporary file of prediction points could not be written or "
                                  "read back; check the free space of the temporary folder");
    }

    // A full disk shows at the first record that does not fit, and a value the
    // kriged output cannot write at its point: the run stops there rather than
    // kriging every point for nothing.
    bool outputFailed() const {
        return m_run.output.writeFailed() || m_prediction.parameters.writeFailed() || m_writer.unwritable();
    }
    Flow outputFailure() {
        if (const auto& unwritable = m_writer.unwritable())
            return settingStop(m_run, *unwritable + "; rescale the data values (for example to other units) and the "
                                                    "variogram with them");
        const bool output = m_run.output.writeFailed();
        const std::string name = output ? m_settings.OUTFIL : parameterFileName(m_settings);
        const int error = output ? m_run.output.errorNumber() : m_prediction.parameters.errorNumber();
        return ioErrorStop(m_run, name + ": writing the " +
                                      (output ? "kriged output file (OUTFIL)" : "parameter file (PARFIL)") +
                                      " failed (" + std::strerror(error) +
                                      "); check the free space of the output directory");
    }

    Record pointRecord(std::int64_t k, float px, float py) const {
        return {k, px, py, static_cast<double>(px) + m_data.origin.x,
                static_cast<double>(py) + m_data.origin.y};
    }

    // ------------------------------------------------------------ the passes

    // The regular grid's point k, or the run of points from k that no datum
    // can reach in this pass (at most `limit` of them).
    Record gridRecord(std::int64_t k, std::int64_t limit) const {
        const std::int64_t columns = m_prediction.grid.columns;
        const GridPoint p = regularGridPoint(m_prediction.interpolation, m_settings.DSTINC, (k - 1) / columns,
                                             (k - 1) % columns);
        Record record = pointRecord(k, p.x, p.y);
        record.count = std::max<std::int64_t>(m_outOfReach.runFrom(k, limit), 1);
        return record;
    }

    // Runs are formed only where their points are sure to be deferred: a pass
    // that kriges a point without neighbours (MINPTS below 0, or 0 in pass 2)
    // searches each one, as every pass does when the run's options say so.
    void findOutOfReach(bool deferredWithoutNeighbours) {
        m_outOfReach = OutOfReach();
        if (m_prediction.fromGridFile || !deferredWithoutNeighbours || !m_run.options.stepOverOutOfReach) return;
        m_outOfReach = OutOfReach(m_prediction.interpolation, m_settings.DSTINC, m_prediction.grid.rows,
                                  m_prediction.grid.columns, m_data.rectangle, m_radius, m_prediction.shape);
    }

    // The next point (or run) of the points an earlier pass deferred, a run
    // split where some of its points come within this pass's reach.
    std::optional<Record> nextDeferred(PointScratch& deferred) {
        if (m_pendingRun.count <= 0) {
            std::optional<Record> read = deferred.read();
            if (!read || read->count <= 1) return read;
            m_pendingRun = *read;
        }
        const Record next = gridRecord(m_pendingRun.point, m_pendingRun.count);
        m_pendingRun.point += next.count;
        m_pendingRun.count -= next.count;
        return next;
    }

    void pass1(PointScratch& deferred) {
        m_pass = PassSearch::radiusWithHits;
        findOutOfReach(m_values.MINPTS >= 0);
        const auto point = [&](std::int64_t k) -> std::optional<Record> {
            if (m_prediction.fromGridFile) return m_prediction.gridPoints->read();
            return gridRecord(k, m_prediction.pointCount - k + 1);
        };
        inBatches(m_prediction.pointCount, point, &deferred, [&](const PointSlot& slot) {
            m_progress.at(1, 1, slot.progress);
            m_progress.at(2, 1, clearLine());
        });
    }

    // Reads the points a pass left behind in the order it left them.
    template <typename Progress>
    void deferredBatches(PointScratch& deferred, PointScratch* next, Progress progress) {
        if (!deferred.rewind()) m_scratchOk = false;
        m_pendingRun = kNoRun;
        inBatches(deferred.count(), [&](std::int64_t) { return nextDeferred(deferred); }, next, progress);
    }

    // The pass's points i = 1..total, `point(i)` each (nothing when it cannot
    // be read, which ends the pass), batch by batch; `progress` shows each one.
    template <typename Point, typename Progress>
    void inBatches(std::int64_t total, Point point, PointScratch* deferTo, Progress progress) {
        m_passTotal = total;
        std::int64_t i = 1;
        while (i <= total) {
            std::size_t filled = 0;
            bool readFailed = false;
            for (; filled < m_slots.size() && i <= total; ++filled) {
                const std::optional<Record> read = point(i);
                if (!read) {
                    readFailed = true;
                    break;
                }
                m_slots[filled].point = *read;
                m_slots[filled].position = i;
                i += read->count;
            }
            processBatch(filled, progress, deferTo);
            if (outputFailed()) return;
            if (readFailed) {
                m_scratchOk = false;
                return;
            }
        }
    }

    void pass2(PointScratch& deferred, PointScratch& next) {
        m_radius *= kWiderRadiusFactor;
        rebuildIndex();
        m_pass = PassSearch::radius;  // this pass takes no exact hits: a point on a datum is kriged
        findOutOfReach(m_values.MINPTS > 0);
        deferredBatches(deferred, &next, [&](const PointSlot& slot) {
            m_progress.at(2, 1, clearLine());
            m_progress.at(3, 1, slot.progress);
        });
    }

    void pass3(PointScratch& deferred) {
        m_progress.at(2, 1, clearLine());
        m_pass = PassSearch::adaptive;
        m_outOfReach = OutOfReach();  // the adaptive search reaches every point
        m_trail.count = 0;  // the adaptive search compares with its own last list
        m_trail.chain = 0;
        deferredBatches(deferred, nullptr, [&](const PointSlot& slot) { m_progress.at(1, 2, slot.progress); });
    }

    void rebuildIndex() {
        const Rectangle& data = m_data.rectangle;
        const CellBounds bounds{data.xLow, data.xHigh, data.yLow, data.yHigh};
        buildCellIndex(m_data.X, m_data.Y, m_data.Z, bounds,
                       cellCount(data.xHigh - data.xLow, m_radius),
                       cellCount(data.yHigh - data.yLow, m_radius), m_prediction.index, m_data.X64, m_data.Y64);
    }

    // ------------------------------------------------------------- a batch

    template <typename Progress>
    void processBatch(std::size_t filled, Progress progress, PointScratch* deferTo) {
        if (filled == 0) return;
        const std::span<PointSlot> slots(m_slots.data(), filled);
        searchAll(slots);
        SettleRules rules;
        rules.search = m_pass;
        rules.MINPTS = m_values.MINPTS;
        rules.generation = m_prediction.index.generation;
        rules.drawsForFits = m_drawsForFits;
        settleBatch(slots, rules, m_writer.serial(), m_trail, m_chains);
        krigeAll(slots);
        for (PointSlot& slot : slots) {
            progress(slot);
            commit(slot, deferTo);
        }
        carryTrail(slots, rules.generation, m_trail);
    }

    void searchAll(std::span<PointSlot> slots) {
        const std::int64_t tasks =
            (static_cast<std::int64_t>(slots.size()) + kSearchTaskPoints - 1) / kSearchTaskPoints;
        auto task = [&](std::int64_t number, std::int32_t worker) {
            const std::size_t first = static_cast<std::size_t>(number * kSearchTaskPoints);
            const std::size_t last = std::min(slots.size(), first + kSearchTaskPoints);
            for (std::size_t s = first; s < last; ++s) search(slots[s], *m_workers[static_cast<std::size_t>(worker)]);
        };
        m_pool->run(tasks, task);
    }

    void search(PointSlot& slot, KrigingWorker& worker) {
        // A run shows the progress of its last point, as the serial run would
        // leave it after searching each one and finding nothing.
        slot.progress = ProgressOutput::progressLine(slot.position + slot.point.count - 1, m_passTotal);
        if (slot.point.count > 1) {
            takeNearest(slot, NearestFound{});
            return;
        }
        const float XP = slot.point.reducedX, YP = slot.point.reducedY;
        if (m_pass == PassSearch::adaptive) {
            takeAdaptive(slot, adaptiveNeighbours(m_data.X, m_data.Y, XP, YP, m_values.MINPTS,
                                                  m_prediction.shape, slot.list));
            return;
        }
        takeNearest(slot, findNearest(m_data.X, m_data.Y, XP, YP, m_prediction.index, m_radius,
                                      m_prediction.shape,
                                      m_pass == PassSearch::radiusWithHits && m_options.punctual,
                                      slot.list, worker.distances()));
    }

    // Tasks of consecutive points, each ending where a neighbourhood starts
    // when one does within reach, so that few neighbourhoods are split.
    void krigeAll(std::span<PointSlot> slots) {
        m_taskStarts.clear();
        std::size_t start = 0;
        while (start < slots.size()) {
            m_taskStarts.push_back(start);
            std::size_t end = std::min(slots.size(), start + kKrigeTaskPoints);
            const std::size_t longest = std::min(slots.size(), start + kLongestKrigeTask);
            while (end < longest && !(slots[end].found && slots[end].changed)) ++end;
            start = end;
        }
        m_taskStarts.push_back(slots.size());
        const auto tasks = static_cast<std::int64_t>(m_taskStarts.size() - 1);
        auto task = [&](std::int64_t number, std::int32_t worker) {
            KrigingWorker& thread = *m_workers[static_cast<std::size_t>(worker)];
            thread.startFrom(m_writer.serial());
            const std::size_t first = m_taskStarts[static_cast<std::size_t>(number)];
            const std::size_t last = m_taskStarts[static_cast<std::size_t>(number) + 1];
            for (std::size_t s = first; s < last; ++s) {
                PointSlot& slot = slots[s];
                if (slot.action != PointAction::krige) continue;
                thread.krige(slot, m_data, slot.fitDraw, false);
                formatKrigedRecord(slot);
            }
        };
        m_pool->run(tasks, task);
    }

    void commit(PointSlot& slot, PointScratch* deferTo) {
        switch (slot.action) {
        case PointAction::exactHit:
            m_writer.exactHit(slot.point, slot.exactPoint);
            return;
        case PointAction::defer:
            if (!deferTo->write(slot.point)) m_scratchOk = false;
            m_progress.at(2, 1, numeric::FreeFormatLine().text(kTooFewNeighbours).str());
            return;
        case PointAction::noNeighbourhood:
            m_writer.noNeighbourhood(slot.point);
            return;
        case PointAction::krige:
            m_writer.kriged(slot, m_prediction.summary);
            return;
        }
    }

    RunContext& m_run;
    PredictionRun& m_prediction;
    const Settings& m_settings;
    const RunValues& m_values;
    float m_radius;  // the search radius of the pass: the run's, ten times it in pass 2
    DataSet& m_data;
    ProgressOutput m_progress;
    KrigingOptions m_options;
    PointWriter m_writer;
    bool m_drawsForFits = false;

    std::vector<std::unique_ptr<KrigingWorker>> m_workers;  // one per thread
    std::optional<WorkerPool> m_pool;  // after the workers: its threads end before they go
    std::vector<PointSlot> m_slots;
    std::vector<std::int32_t> m_lists;
    std::vector<std::size_t> m_taskStarts;

    PassSearch m_pass = PassSearch::radiusWithHits;
    std::int64_t m_passTotal = 0;  // points of the pass, for the progress lines
    OutOfReach m_outOfReach;       // of the pass's radius
    static constexpr Record kNoRun{0, 0.0f, 0.0f, 0.0, 0.0, 0};
    Record m_pendingRun = kNoRun;  // what is left of a deferred run being read
    ListTrail m_trail;
    std::int64_t m_chains = 0;
    bool m_scratchOk = true;
};

}  // namespace

Flow runKrigingPasses(RunContext& run) {
    if (run.values.localVariogram && openParameterFile(run) == Flow::Stop) return Flow::Stop;
    return Passes(run).run();
}

}  // namespace kestro::engine
