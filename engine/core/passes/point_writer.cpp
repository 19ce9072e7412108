/*
 * Writes points in order while carrying the state that a single-threaded run would have at each
 * one. A kriged slot is first checked against that state and kriged again by the writer's own
 * worker if it began from another. Only then does the state advance and do the plots, records and
 * summary follow. The state is loaded from the run at construction and partly handed back by
 * finish(), and the worker must be set before the first kriged point.
 */
#include "engine/core/passes/point_writer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/output/output_records.hpp"
#include "engine/core/output/report_sections.hpp"
#include "engine/core/run_outputs/parameter_file.hpp"
#include "platform/numeric/free_format_writer.hpp"
#include "platform/numeric/real32_range.hpp"

namespace kestro::engine {
namespace {

using Record = PointScratch::Record;

// Unlike ==, this tells 0.0 from -0.0 and lets a NaN match an identical NaN.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

void formatKrigedRecord(PointSlot& slot) {
    const KrigeResult& result = slot.outcome.result;
    // A failed point gets no record here; the writer puts out one with the failed value instead.
    if (result.INFO != 0) return;
    const Record& point = slot.point;
    slot.record = krigedOutputRecord(point.point, point.x, point.y, result.ZEST, result.SE);
}

PointWriter::PointWriter(RunContext& run, const KrigingOptions& options)
    : m_run(run), m_data(run.data), m_options(options), m_variogramPlotter(variogramPlotter(run)) {
    if (run.switches.map && run.plotWindow != nullptr) {
        m_plotHooks = std::make_unique<RunNeighbourhoodHooks>(run);
        // Sized once for the largest neighbourhood, since the copies are later filled by index
        // without growing; a negative MAXPTS gives no room.
        const auto capacity = static_cast<std::size_t>(std::max<std::int32_t>(run.values.MAXPTS, 0));
        m_copyX.resize(capacity);
        m_copyY.resize(capacity);
        m_copyZ.resize(capacity);
    }
    const PredictionRun& prediction = run.prediction;
    // The valid flag stays false, so the first kriged point sets up a new system.
    m_serial.NEST = prediction.NEST;
    m_serial.BVAR = prediction.withinBlockVariance;
    m_serial.model = prediction.estimator->pointGamma().model;
    m_serial.rmse = prediction.lastRmse;
}

void PointWriter::finish() {
    PredictionRun& prediction = m_run.prediction;
    prediction.NEST = m_serial.NEST;
    prediction.withinBlockVariance = m_serial.BVAR;
    prediction.lastRmse = m_serial.rmse;
}

void PointWriter::checkWritable(const Record& point, float prediction, float standardError) {
    const bool predictionHeld = kValueField.holds(prediction);
    // Only the first offending point is kept, and a bad prediction is named ahead of a bad
    // standard error. The point is still written; stopping is left to whoever reads unwritable().
    if (m_unwritable || (predictionHeld && kValueField.holds(standardError))) return;
    const std::string value = predictionHeld ? "standard error " + numeric::realText(standardError)
                                             : "prediction " + numeric::realText(prediction);
    m_unwritable = "point " + std::to_string(point.point) + " (X " + numeric::realText(point.x) + ", Y " +
                   numeric::realText(point.y) + "): the " + value + " is more than the kriged output can write (" +
                   fieldRangeText(kValueField) + ")";
}

void PointWriter::exactHit(const Record& point, std::int32_t datum) {
    float value = m_data.Z[static_cast<std::size_t>(datum)];
    // MEAN is added before the exponential is taken: a datum of 0.5 with MEAN 2 gives exp(2.5),
    // about 12.18, for lognormal data.
    if (!m_options.ordinary) value += m_options.MEAN;
    if (m_options.lognormal) value = std::exp(value);
    checkWritable(point, value, 0.0f);
    m_run.output << krigedOutputRecord(point.point, point.x, point.y, value, 0.0f);
    m_run.session.standardOutput().writeLine(numeric::FreeFormatLine()
                                                 .integer(point.point)
                                                 .real64(point.x)
                                                 .real64(point.y)
                                                 .real32(value)
                                                 .real32(0.0f)
                                                 .str());
    // No fit happens at an exact hit, so the row repeats the model of the last local fit.
    writeParameters(point);
    plotMapPoint(m_run, point.reducedX, point.reducedY, value);
}

void PointWriter::noNeighbourhood(const Record& point) {
    ++m_run.prediction.tally.failedSearches;
    m_run.report << failedSearchLine(point.point, point.x, point.y);
    m_run.output << krigedOutputRecord(point.point, point.x, point.y, kFailedValue, kFailedValue);
}

// Whether a thread kriged the slot from the state the serial run has here.
bool PointWriter::fromSerialState(const PointSlot& slot, bool rebuild) const {
    const KrigedPoint& o = slot.outcome;
    // The reverse is allowed: a thread may have rebuilt a system that the serial run would reuse,
    // provided its fit started at the same generator position.
    if (rebuild && !o.rebuilt) return false;
    // With the stored inverse fitted from 100 and draws now at 150, a reused system must come from
    // 100 and a new one from 150.
    if (o.modelDraw != (rebuild ? m_serial.draws : m_serial.inverseDraw)) return false;
    if (o.NESTin != m_serial.NEST) return false;
    // A local block fit sets the block's own variance from the model and NEST.
    const bool blockVarianceRefitted = m_options.local && !m_options.punctual && (rebuild || o.rebuilt);
    return blockVarianceRefitted || sameBits(o.BVARin, m_serial.BVAR);
}

void PointWriter::kriged(PointSlot& slot, Summary& summary) {
    // The serial run sets up a new system at a new neighbourhood, and after a failed one.
    const bool rebuild = slot.changed || !m_serial.valid;
    // This must come before any output or change of state, because it replaces the slot's outcome
    // and record.
    if (!fromSerialState(slot, rebuild)) {
        m_ownWorker->startFrom(m_serial);
        m_ownWorker->krige(slot, m_data,
                           rebuild ? m_serial.draws : m_serial.inverseDraw, true);
        formatKrigedRecord(slot);
    }
    const KrigedPoint& o = slot.outcome;
    // A rebuild made only by the thread is skipped here; counting it would advance the draws and
    // plot the neighbourhood a second time.
    if (rebuild && o.rebuilt) {
        if (m_plotHooks) plotNeighbourhood(slot);
        if (m_variogramPlotter && o.fitted) slot.plot.replay(*m_variogramPlotter);
        // The old draw count is where this fit began, so it is saved before being advanced: from
        // 150 with 50 taken, the inverse is at 150 and the draws at 200.
        m_serial.inverseDraw = m_serial.draws;
        m_serial.draws += o.drawsTaken;
        if (o.fitted) {
            m_serial.model = o.model;
            m_serial.rmse = o.rmse;
        }
        // A bad neighbourhood leaves the flag as it was; another failure clears it, which makes
        // the next kriged point rebuild even if its list is unchanged.
        if (o.result.INFO != kBadNeighbourhood) m_serial.valid = o.result.INFO == 0;
    }
    // Carried on even when the kriging failed, since the next point is checked against these
    // values.
    m_serial.NEST = o.NESTout;
    m_serial.BVAR = o.BVARout;

    const Record& point = slot.point;
    const KrigeResult& result = o.result;
    if (result.INFO != 0) {
        m_run.prediction.tally.addFailedKriging(result.INFO);
        m_run.report << failedKrigingLine(point.point, point.x, point.y);
        // A failed point still takes its place in the output, but stays out of the map plot and
        // the summary.
        m_run.output << krigedOutputRecord(point.point, point.x, point.y, kFailedValue, kFailedValue);
        return;
    }
    if (result.negativeVariance) ++m_run.prediction.tally.negativeVariances;
    checkWritable(point, result.ZEST, result.SE);
    m_run.output << slot.record;
    writeParameters(point);
    plotMapPoint(m_run, point.reducedX, point.reducedY, result.ZEST);
    summary.predictionLow = std::min(summary.predictionLow, result.ZEST);
    summary.predictionHigh = std::max(summary.predictionHigh, result.ZEST);
    summary.errorLow = std::min(summary.errorLow, result.SE);
    summary.errorHigh = std::max(summary.errorHigh, result.SE);
}

void PointWriter::plotNeighbourhood(const PointSlot& slot) {
    const auto count = static_cast<std::size_t>(slot.count);
    for (std::size_t i = 0; i < count; ++i) {
        // The chain's list gives the points in the order of its first search, which may differ
        // from this slot's own order.
        const auto datum = static_cast<std::size_t>(slot.chainList[i]);
        m_copyX[i] = m_data.X[datum];
        m_copyY[i] = m_data.Y[datum];
        m_copyZ[i] = m_data.Z[datum];
    }
    const NeighbourhoodCopy neighbours{
        {m_copyX.data(), count}, {m_copyY.data(), count}, {m_copyZ.data(), count}};
    m_plotHooks->plotNeighbourhood(slot.point.reducedX, slot.point.reducedY, neighbours);
}

void PointWriter::writeParameters(const Record& point) {
    if (!m_options.local) return;
    // The RMSE is not an argument of the call below, so it is put in the run first.
    m_run.prediction.lastRmse = m_serial.rmse;
    writeLocalParameters(m_run, point.x, point.y, m_serial.model);
}

}  // namespace kestro::engine
