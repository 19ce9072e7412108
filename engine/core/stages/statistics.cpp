/*
 * Computes the mean, variance and colour limits of the merged values, reports them, and centres
 * the values when kriging is not ordinary. The statistics must be taken and printed before the
 * centring, because that step overwrites data.Z in place.
 */
#include "engine/core/stages/statistics.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/output/report_head.hpp"

namespace kestro::engine {

DataStatistics dataStatistics(std::span<const float> values, float minimum, float maximum) {
    double mean = 0;
    double sum = 0;
    double k = 0;
    for (const float value : values) {
        k += 1;
        const double difference = static_cast<double>(value) - mean;
        mean += difference / k;
        // Updates the sum of squared deviations without a second pass. For 2, 4, 6 the mean goes
        // 2, 3, 4 and the sum 0, 2, 8, so the variance is 8 / 2 = 4.
        sum += (1.0 - 1.0 / k) * difference * difference;
    }
    DataStatistics result;
    result.MEAN = static_cast<float>(mean);
    result.VAR = static_cast<float>(sum / (k - 1));
    const float spread = 2.0f * std::sqrt(result.VAR);
    // Two standard deviations around the mean, never wider than the data: for 2, 4, 6 the limits 0
    // and 8 are drawn in to 2 and 6.
    result.colourLow = std::max(minimum, result.MEAN - spread);
    result.colourHigh = std::min(maximum, result.MEAN + spread);
    return result;
}

Flow computeStatistics(RunContext& run) {
    DataSet& data = run.data;
    run.statistics = dataStatistics(data.Z, data.valueMin, data.valueMax);
    const DataStatistics& stats = run.statistics;
    // Values that each fit a 32-bit real may still spread too far for their
    // variance, and every semivariance and estimate would follow it.
    if (!std::isfinite(stats.VAR))
        return settingStop(run, run.settings().DATFIL +
                                    ": the variance of the values does not fit a 32-bit real; rescale the "
                                    "values (for example to other units)");
    run.reportAndWindow(statisticsSection(stats.MEAN, stats.VAR, data.valueMin, data.valueMax));
    if (!run.switches.ordinary)
        for (float& value : data.Z) value -= stats.MEAN;
    return Flow::Continue;
}

}  // namespace kestro::engine
