/*
 * Kriges the prediction points in up to three passes and writes their results. The first pass
 * searches the run's radius and sets points with too few neighbours aside in a scratch file; the
 * second tries those with a wider radius and sets aside what still falls short; the third uses an
 * adaptive search and records a failure where that finds nothing. The passes share one search
 * object, one estimator and the run's settings, which the second pass changes, so their order
 * matters. Scratch read and write errors are remembered and stop the run only after the passes.
 */
#include "core/kriging_passes.hpp"

#include <cmath>
#include <memory>

#include "core/kriging_estimator.hpp"
#include "core/local_variogram.hpp"
#include "core/parameter_file.hpp"
#include "core/variogram_stage.hpp"
#include "core/plot_colours.hpp"
#include "core/run_plots.hpp"
#include "core/variogram_plotter.hpp"
#include "numeric/edit_format.hpp"
#include "numeric/free_format_writer.hpp"

namespace kestro::engine {

namespace {

using Record = PointScratch::Record;

constexpr std::string_view kTooFewNeighbours = "Cannnot find enough neighbourhood points ";
// The pass-2 radius, as a multiple of the first.
constexpr float kWiderRadiusFactor = 10.0f;

// The 46 blanks must cover the longest message put on that row; kTooFewNeighbours has 41
// characters. The line is built once because the passes write it at each point.
const std::string& clearLine() {
    static const std::string line = numeric::FreeFormatLine().text(std::string(46, ' ')).str();
    return line;
}

// The progress and neighbourhood messages go to the plot window when plots
// are on, else to the text window.
class ProgressOutput {
public:
    explicit ProgressOutput(RunContext& run)
        : m_text(run.text), m_graphics(run.plotWindow) {}
    // Without either window the text is dropped, so the passes need not ask whether there is a
    // display.
    void at(int row, int column, std::string_view text) {
        if (m_graphics != nullptr) {
            // Text takes the drawing colour, which the map changes point by point.
            m_graphics->setColour(ui::Colour::palette(kBrightWhite));
            m_graphics->textAt(row, column, text);
        } else if (m_text != nullptr) {
            m_text->writeAt(row, column, text);
        }
    }
    // The fixed number widths give a line of constant length, so each count overwrites the one
    // before completely. A closing newline is removed because the text is placed by row and
    // column.
    void progress(int row, int column, std::int64_t done, std::int64_t total) {
        static const numeric::EditFormat format("('  Kriging point ',I10,' of ',I10)");
        std::string line = format.format({done, total});
        if (!line.empty() && line.back() == '\n') line.pop_back();
        at(row, column, line);
    }

private:
    ui::TextWindow* m_text;
    ui::GraphicsWindow* m_graphics;
};

// Holds what the passes share for one run. The options are copied when it is built, while
// settings, data and prediction state are references, so changes made by a pass reach the run
// itself.
class Passes {
public:
    explicit Passes(RunContext& run)
        : m_run(run), m_prediction(run.prediction), m_settings(run.settings), m_data(run.data),
          m_progress(run), m_plotHooks(run), m_variogramPlotter(variogramPlotter(run)) {
        const Switches& sw = run.switches;
        m_options.ordinary = sw.ordinary;
        m_options.punctual = sw.punctual;
        m_options.XSIDE = run.settings.XSIDE;
        m_options.YSIDE = run.settings.YSIDE;
        m_options.MEAN = run.statistics.MEAN;
        m_options.local = sw.localVariogram;
        m_options.lognormal = sw.lognormal;
        m_options.trend = sw.trend;
        m_options.convex = sw.convex;
        m_options.map = sw.map;
        m_options.SIGSQR = run.settings.SIGSQR;
        if (sw.localVariogram) {
            // Points into this object's own optional member, so a Passes object must stay where it
            // was built while the local fit is in use.
            VariogramPlot* plot = m_variogramPlotter ? &*m_variogramPlotter : nullptr;
            m_localFit = std::make_unique<LocalVariogram>(variogramOptions(run, true, plot),
                                                          run.prediction.lastRmse);
            m_plotHooks.setLocalFit(m_localFit.get());
        }
        // The hooks pointer stays null when there is neither a map nor a local fit, and the
        // estimator then gets no hooks at all.
        if (sw.map || sw.localVariogram) m_hooks = &m_plotHooks;
    }

    // A later pass runs only if the one before left points behind. The passes report scratch
    // trouble through m_scratchOk, which is read once at the end, so results of points already
    // kriged are still written before the run stops.
    Flow run() {
        PointScratch deferred2;
        if (!deferred2.isOpen()) return scratchFailure();
        pass1(deferred2);
        if (deferred2.count() > 0) {
            PointScratch deferred3;
            if (!deferred3.isOpen()) return scratchFailure();
            pass2(deferred2, deferred3);
            if (deferred3.count() > 0) pass3(deferred3);
        }
        if (!m_scratchOk) return scratchFailure();
        return Flow::Continue;
    }

private:
    Flow scratchFailure() {
        return ioErrorStop(m_run, "a temporary file of prediction points could not be written or "
                                  "read back; check the free space of the temporary folder");
    }

    // The reduced coordinates serve the searches, the kriging and the map; the full ones, with the
    // origin added back in 64 bits, serve the output. The sum needs 64 bits: near 5,000,000 a
    // 32-bit number moves in steps of 0.5.
    Record pointRecord(std::int64_t k, float px, float py) const {
        return {k, px, py, static_cast<double>(px) + m_data.origin.x,
                static_cast<double>(py) + m_data.origin.y};
    }

    // A failed write loses the point, but the flag makes sure that the run does not end as if it
    // were complete.
    void defer(PointScratch& scratch, const Record& point) {
        if (!scratch.write(point)) m_scratchOk = false;
        m_progress.at(2, 1, numeric::FreeFormatLine().text(kTooFewNeighbours).str());
    }

    // A prediction point on a datum takes the datum's value with no error.
    void exactHit(const Record& point, std::int32_t datum) {
        float value = m_data.Z[static_cast<std::size_t>(datum)];
        // Simple kriging works on centred values, so the mean goes back before the exponential.
        // For a centred logarithm of 0.5 and a mean of 1, the result is exp(1.5) = 4.48; the other
        // order would give exp(0.5) + 1 = 2.65.
        if (!m_options.ordinary) value += m_options.MEAN;
        if (m_options.lognormal) value = std::exp(value);
        m_run.output << krigedOutputRecord(point.point, point.x, point.y, value, 0.0f);
        m_run.session.standardOutput().writeLine(numeric::FreeFormatLine()
                                                     .integer(point.point)
                                                     .real64(point.x)
                                                     .real64(point.y)
                                                     .real32(value)
                                                     .real32(0.0f)
                                                     .str());
        writeParameters(point);
        plotMapPoint(m_run, point.reducedX, point.reducedY, value);
    }

    // Uses the neighbour list that the last search left in the shared search object, so it must
    // follow that point's search directly, with the CHANGED flag of the same search.
    void krige(const Record& point, bool changed, std::int32_t count) {
        const KrigeResult result = m_prediction.estimator->KRIGE_POINT(
            m_data.X, m_data.Y, m_data.Z, point.reducedX, point.reducedY, changed, count,
            m_prediction.search->LIST(), m_options, m_prediction.withinBlockVariance,
            m_prediction.NEST, m_hooks);
        // A failed system still gets its output record, with the failure value in both columns.
        // Returning here keeps that value out of the summary's ranges and off the map, and writes
        // no local parameters.
        if (result.INFO != 0) {
            m_run.report << failedKrigingLine(point.point, point.x, point.y);
            m_run.output << krigedOutputRecord(point.point, point.x, point.y, kFailedValue,
                                               kFailedValue);
            return;
        }
        m_run.output << krigedOutputRecord(point.point, point.x, point.y, result.ZEST, result.SE);
        writeParameters(point);
        plotMapPoint(m_run, point.reducedX, point.reducedY, result.ZEST);
        Summary& summary = m_prediction.summary;
        summary.predictionLow = std::min(summary.predictionLow, result.ZEST);
        summary.predictionHigh = std::max(summary.predictionHigh, result.ZEST);
        summary.errorLow = std::min(summary.errorLow, result.SE);
        summary.errorHigh = std::max(summary.errorHigh, result.SE);
    }

    void writeParameters(const Record& point) {
        if (m_options.local) WRITE_LOCAL_PARAMS(m_run, point.x, point.y);
    }

    void pass1(PointScratch& deferred) {
        const std::int64_t total = m_prediction.pointCount;
        for (std::int64_t k = 1; k <= total; ++k) {
            Record point;
            if (m_prediction.fromGridFile) {
                // Grid file points come from a sequential read, one per turn of the loop. A
                // missing record ends the pass early and marks the run as failed.
                const auto record = m_prediction.gridPoints->read();
                if (!record) {
                    m_scratchOk = false;
                    break;
                }
                point = *record;
            } else {
                // Points are numbered from 1, line by line of the grid, with quotient and
                // remainder counted from 0: with 5 columns, point 12 gives 11 / 5 = 2 and 11 % 5 =
                // 1.
                const std::int64_t columns = m_prediction.grid.columns;
                const GridPoint p = regularGridPoint(m_prediction.interpolation, m_settings.DSTINC,
                                                     (k - 1) / columns, (k - 1) % columns);
                point = pointRecord(k, p.x, p.y);
            }
            m_progress.progress(1, 1, k, total);
            m_progress.at(2, 1, clearLine());
            const RadiusSearchResult found =
                SEARCH_RADIUS(m_data.X, m_data.Y, point.reducedX, point.reducedY, m_prediction.index,
                              m_settings.RADIUS, m_prediction.shape, m_options.punctual,
                              *m_prediction.search);
            // Taken before the neighbour count is looked at, so a point on a datum gets its value
            // even where neighbours are scarce.
            if (found.EXACT) {
                exactHit(point, found.exactPoint);
                continue;
            }
            // The search may find more neighbours than the MAXPTS a kriging system is to hold; the
            // surplus is left out.
            const std::int32_t count = std::min(found.NUM, m_settings.MAXPTS);
            if (count <= m_settings.MINPTS) {
                defer(deferred, point);
                continue;
            }
            krige(point, found.CHANGED, count);
        }
    }

    // Reads the points a pass left behind, in the order it left them, and
    // hands each to `visit` with its position i = 1..count.
    template <typename Visit>
    void forEachDeferred(PointScratch& deferred, Visit visit) {
        // Writing left the file at its end, so it has to be rewound before the first read. A
        // failed read ends the pass, and the points after it are not visited.
        if (!deferred.rewind()) m_scratchOk = false;
        const std::int64_t total = deferred.count();
        for (std::int64_t i = 1; i <= total; ++i) {
            const auto point = deferred.read();
            if (!point) {
                m_scratchOk = false;
                return;
            }
            visit(i, total, *point);
        }
    }

    void pass2(PointScratch& deferred, PointScratch& next) {
        // Changes the run's own setting, not a copy, so the wider radius stays in force after this
        // pass. The index has to be rebuilt before the first search, because its cell counts
        // follow from the radius.
        m_settings.RADIUS *= kWiderRadiusFactor;
        rebuildIndex();
        forEachDeferred(deferred, [&](std::int64_t i, std::int64_t total, const Record& point) {
            m_progress.at(2, 1, clearLine());
            m_progress.progress(3, 1, i, total);
            // This pass takes no exact hits: a point on a datum is kriged.
            const RadiusSearchResult found =
                SEARCH_RADIUS(m_data.X, m_data.Y, point.reducedX, point.reducedY, m_prediction.index,
                              m_settings.RADIUS, m_prediction.shape, false, *m_prediction.search);
            const std::int32_t count = std::min(found.NUM, m_settings.MAXPTS);
            if (count < m_settings.MINPTS)
                defer(next, point);
            else
                krige(point, found.CHANGED, count);
        });
    }

    // The last resort: this search takes no radius and no cell index, but the minimum number of
    // points instead. Nothing is deferred from here, so each point read back ends as a kriged
    // value or a failure record.
    void pass3(PointScratch& deferred) {
        m_progress.at(2, 1, clearLine());
        forEachDeferred(deferred, [&](std::int64_t i, std::int64_t total, const Record& point) {
            m_progress.progress(1, 2, i, total);
            const AdaptiveSearchResult found =
                SEARCH_ADAPTIVE(m_data.X, m_data.Y, point.reducedX, point.reducedY, m_settings.MINPTS,
                                m_prediction.shape, *m_prediction.search);
            if (found.NUM == 0) {
                m_run.report << failedSearchLine(point.point, point.x, point.y);
                m_run.output << krigedOutputRecord(point.point, point.x, point.y, kFailedValue,
                                                   kFailedValue);
            } else {
                krige(point, found.CHANGED, found.NUM);
            }
        });
    }

    // Cell counts come from the data's extent and the current radius, so this must follow a change
    // of RADIUS.
    void rebuildIndex() {
        const Rectangle& data = m_data.rectangle;
        const CellBounds bounds{data.xLow, data.xHigh, data.yLow, data.yHigh};
        BUILD_CELL_INDEX(m_data.X, m_data.Y, m_data.Z, bounds,
                         cellCount(data.xHigh - data.xLow, m_settings.RADIUS),
                         cellCount(data.yHigh - data.yLow, m_settings.RADIUS), m_prediction.index);
    }

    RunContext& m_run;
    PredictionRun& m_prediction;
    Settings& m_settings;
    DataSet& m_data;
    ProgressOutput m_progress;
    KrigingOptions m_options;
    RunNeighbourhoodHooks m_plotHooks;
    std::optional<VariogramPlotter> m_variogramPlotter;  // each local fit drawn, with variogram plots on
    std::unique_ptr<LocalVariogram> m_localFit;  // local variogram only
    NeighbourhoodHooks* m_hooks = nullptr;
    bool m_scratchOk = true;
};

}  // namespace

// The parameter file has to be open before the passes start, since they write to it point by
// point. If it cannot be opened, the run stops before any point is kriged.
Flow KRIGING_PASSES(RunContext& run) {
    if (run.switches.localVariogram && OPEN_PARAM_FILE(run) == Flow::Stop) return Flow::Stop;
    return Passes(run).run();
}

}  // namespace kestro::engine
