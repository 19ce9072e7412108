/*
 * Turns the residual routine FUNC into the numbers a fit step works from. Both functions call FUNC
 * with the block and a FIT span cut to NPTS, so trial parameters travel in through block.X and
 * model values come back in FIT. DERIV does not evaluate the starting point itself: FIT must
 * already hold the values at the current X, as MQFUNC leaves them.
 */
#include "engine/fit/marq_evaluate.hpp"

#include <cmath>

#include "engine/fit/marq_records.hpp"

namespace kestro::fit {

bool MQFUNC(MARQ_BLOCK& block, const MarqResidualRoutine& FUNC, MarqArrays& arrays, std::int32_t NPTS,
            double& PHI, const MarqLineSink& sink) {
    const auto points = static_cast<std::size_t>(NPTS);
    const std::span<double> fit = arrays.FIT().first(points);
    FUNC(block, fit);
    const std::span<const double> y = arrays.Y();
    const std::span<const double> ySigma = arrays.YSIG();
    double sum = 0.0;
    for (std::size_t j = 0; j < points; ++j) {
        const double sigma = block.LEQU != 0 ? ySigma[0] : ySigma[j];
        // Written as "not above 0" so that a NaN divisor is refused too.
        if (!(sigma > 0.0)) {
            // PHI is still untouched here, so the caller keeps its earlier sum, but FIT already
            // holds the new values. With LEQU set, a bad shared sigma is reported at point 1.
            records::funcSigmaNotPositive(sink, block.LEQU, static_cast<std::int32_t>(j + 1), sigma);
            return false;
        }
        const double scaled = (fit[j] - y[j]) / sigma;
        sum += scaled * scaled;
    }
    PHI = sum;
    return true;
}

bool DERIV(MARQ_BLOCK& block, const MarqResidualRoutine& FUNC, MarqArrays& arrays, std::int32_t NPTS,
           const MarqLineSink& sink) {
    const auto points = static_cast<std::size_t>(NPTS);
    const std::span<double> fit = arrays.FIT().first(points);
    const std::span<double> fitSave = arrays.FSAVE().first(points);
    // FUNC overwrites FIT, so the base values are set aside, to be restored at the end and to be
    // subtracted in forward differences.
    for (std::size_t j = 0; j < points; ++j) fitSave[j] = fit[j];

    std::int32_t column = 0;
    for (std::int32_t k = 0; k < block.NV; ++k) {
        // A masked parameter uses up no column: with MASK {1, 0}, X[1] fills column 0 of P.
        if (block.MASK[static_cast<std::size_t>(k)] != 0) continue;
        double& parameter = block.X[static_cast<std::size_t>(k)];
        const double saved = parameter;
        double step = std::fabs(saved) * block.RELDIF;
        // At a parameter of 0 the relative step vanishes, so RELDIF itself becomes the step.
        if (step == 0.0) step = block.RELDIF;
        const double plus = saved + step;
        const double minus = saved - step;
        if (plus == saved || plus == minus) {
            records::derivStepUnusable(sink, block.RELDIF, k + 1, saved, step, plus, minus);
            return false;
        }
        parameter = plus;
        FUNC(block, fit);
        if (block.KORDIF == 2) {
            // The forward values wait in P's column until the backward ones are known.
            for (std::size_t j = 0; j < points; ++j) arrays.P(static_cast<std::int32_t>(j), column) = fit[j];
            parameter = minus;
            FUNC(block, fit);
            // Uses the distance between the points really evaluated, rounding included: X = 2 and
            // RELDIF = 0.001 give 2.002 and 1.998, a width of 0.004.
            const double width = plus - minus;
            for (std::size_t j = 0; j < points; ++j) {
                double& entry = arrays.P(static_cast<std::int32_t>(j), column);
                entry = (entry - fit[j]) / width;
            }
        } else {
            const double width = plus - saved;
            for (std::size_t j = 0; j < points; ++j) {
                arrays.P(static_cast<std::int32_t>(j), column) = (fit[j] - fitSave[j]) / width;
            }
        }
        // Must happen before the next column, or later differences would be taken around a shifted
        // point.
        parameter = saved;
        ++column;
    }
    for (std::size_t j = 0; j < points; ++j) fit[j] = fitSave[j];
    return true;
}

}  // namespace kestro::fit
