#include "model_fits.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "fit/marq.hpp"
#include "fit/model_gamma.hpp"
#include "numeric/edit_format.hpp"
#include "numeric/free_format_writer.hpp"

namespace kestro::pairstat {
namespace {

constexpr double kDefaultLowerBound = 1e-5;
constexpr double kDefaultUpperBound = 50000.0;
// The shape parameter of the stable, Cauchy and Matern models stays below 2,
// where those models stop being valid variograms.
constexpr double kShapeUpperBound = static_cast<double>(1.99f);
constexpr double kSecondSillBoundFactor = 200.0;
constexpr double kSecondRangeBoundFactor = 500.0;
constexpr double kFirstRangeDivisor = 1.5;
// An exact fit ranks best without taking the logarithm of 0.
constexpr double kSmallestSumOfSquares = std::numeric_limits<double>::min();
// Print level at which the fitter prints only its fatal records.
constexpr std::int32_t kSilentTrace = -4;
constexpr std::int32_t kFitterUnit = 2;
constexpr std::int32_t kIterationLimit = 100;

void appendLine(std::string& text, std::string_view line) {
    text.append(line);
    text.push_back('\n');
}

}  // namespace

ModelSetup PAIRSTAT_START_VALUES(std::int32_t modelCode, double /*dmin*/, double dmax,
                                 double gmin, double gmax) {
    using Order = fit::ModelParameters;
    ModelSetup setup;
    setup.NPAR = fit::parameterCount(modelCode);
    const auto count = static_cast<std::size_t>(setup.NPAR);
    for (std::size_t k = 0; k < count; ++k) {
        setup.P[k] = 1.0;
        setup.lower[k] = kDefaultLowerBound;
        setup.upper[k] = kDefaultUpperBound;
        setup.MASK[k] = 0;
    }
    setup.lower[Order::kC0] = 0.0;
    setup.P[Order::kC0] = gmin;
    setup.P[Order::kC1] = gmax - gmin;
    setup.P[Order::kA1] = dmax / kFirstRangeDivisor;
    if (setup.NPAR > 4) {
        setup.P[Order::kC2] = gmax;
        setup.upper[Order::kC2] = kSecondSillBoundFactor * gmax;
        setup.P[Order::kA2] = dmax;
        setup.upper[Order::kA2] = kSecondRangeBoundFactor * dmax;
    }
    if (fit::hasShapeParameter(modelCode)) {
        setup.P[Order::kAlfa] = 1.0;
        setup.upper[Order::kAlfa] = kShapeUpperBound;
    }
    return setup;
}

double akaikeCriterion(std::int32_t m, double SSE, std::int32_t freeCount) {
    const float penalty = 2.0f * static_cast<float>(freeCount);
    return static_cast<double>(m) * std::log(std::max(SSE, kSmallestSumOfSquares)) +
           static_cast<double>(penalty);
}

ModelFit FIT_MODEL_AIC(const ModelSetup& setup, const LagTable& table,
                       const std::vector<double>& weights, std::int32_t modelCode) {
    ModelFit result;
    result.modelCode = modelCode;
    result.NPAR = setup.NPAR;
    result.P = setup.P;

    fit::MARQ_BLOCK block;
    fit::MQDFLT(block);
    block.NV = setup.NPAR;
    block.MQPRNT = kFitterUnit;
    block.NTRACE = kSilentTrace;
    block.MAXIT = kIterationLimit;
    const auto parameterCount = static_cast<std::size_t>(setup.NPAR);
    for (std::size_t k = 0; k < parameterCount; ++k) {
        block.X[k] = setup.P[k];
        block.XMIN[k] = setup.lower[k];
        block.XMAX[k] = setup.upper[k];
        block.MASK[k] = setup.MASK[k];
    }

    // Enough room for every kept class, and never less than the usual 2000.
    const auto m = static_cast<std::int32_t>(table.size());
    fit::MarqArrays arrays({std::max(m, fit::kPairstatMarqCapacity.maxPoints),
                            fit::kPairstatMarqCapacity.maxParameters});
    for (std::size_t i = 0; i < table.size(); ++i) {
        arrays.Y()[i] = table.g[i];
        arrays.YSIG()[i] = 1.0 / weights[i];
    }

    // PAIRSTAT_RESIDUALS: the model at every lag from the block's X.
    const fit::MarqResidualRoutine PAIRSTAT_RESIDUALS =
        [&table, &arrays, modelCode, parameterCount](fit::MARQ_BLOCK& current,
                                                     std::span<double> F) {
            const fit::ModelParameters parameters(
                std::span<const double>(current.X.data(), parameterCount));
            current.PHI = 0.0;
            for (std::size_t i = 0; i < table.size(); ++i) {
                F[i] = fit::MODEL_GAMMA_R8(parameters, table.h[i], modelCode);
                const double scaled = (F[i] - arrays.Y()[i]) / arrays.YSIG()[i];
                current.PHI += scaled * scaled;
            }
        };
    const fit::MarqStatus status = fit::MARQ(block, arrays, m, PAIRSTAT_RESIDUALS);
    if (!status.finished()) {
        result.stopped = true;
        result.stopRecord = status.message;
        return result;
    }
    for (std::size_t k = 0; k < parameterCount; ++k) result.P[k] = block.X[k];

    std::int32_t freeCount = 0;
    for (std::size_t k = 0; k < parameterCount; ++k) {
        if (block.MASK[k] != 1) ++freeCount;
    }
    result.fitted.assign(arrays.FIT().begin(), arrays.FIT().begin() + m);
    result.SSE = 0.0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const double error = table.g[i] - result.fitted[i];
        result.SSE += error * error;
    }
    if (m > 0) result.AIC = akaikeCriterion(m, result.SSE, freeCount);
    return result;
}

std::string variofittedBlock(const ModelFit& model, const LagTable& table,
                             const std::vector<double>& weights) {
    using numeric::FreeFormatLine;
    static const numeric::EditFormat parameterFormat("(G12.5)");
    static const numeric::EditFormat errorFormat("(2G15.5)");
    static const numeric::EditFormat rowFormat("(4G15.5)");
    std::string block;
    appendLine(block, FreeFormatLine().integer(model.modelCode).str());
    appendLine(block, FreeFormatLine().integer(model.NPAR).str());
    for (std::size_t k = 0; k < static_cast<std::size_t>(model.NPAR); ++k) {
        block += parameterFormat.format({model.P[k]});
    }
    block += errorFormat.format({model.SSE, model.AIC});
    appendLine(block, FreeFormatLine().integer(static_cast<std::int64_t>(table.size())).str());
    for (std::size_t i = 0; i < table.size(); ++i) {
        block += rowFormat.format({table.h[i], table.g[i], model.fitted[i], weights[i]});
    }
    return block;
}

FitAllOutcome FIT_ALL_MODELS(const LagTable& table, const std::vector<double>& weights,
                             std::ostream& out) {
    FitAllOutcome outcome;
    for (std::int32_t modelCode = fit::kSpherical; modelCode <= fit::kDoubleExponential;
         ++modelCode) {
        const ModelSetup setup =
            PAIRSTAT_START_VALUES(modelCode, table.dmin, table.dmax, table.gmin, table.gmax);
        const ModelFit model = FIT_MODEL_AIC(setup, table, weights, modelCode);
        if (model.stopped) {
            outcome.failureRecord = model.stopRecord;
            return outcome;
        }
        out << variofittedBlock(model, table, weights);
    }
    outcome.fitted = true;
    return outcome;
}

}  // namespace kestro::pairstat
