/*
 * Fits each variogram model to the lag table and writes its result as a text block. For every
 * model code, start values are made from the table and the data scale, the engine's fitter runs on
 * them, and the errors, the criterion and the parameters on bounds are derived from its result. A
 * model is checked for a finished fit and finite numbers before its block is written. The first
 * one that fails ends the series, leaving the earlier blocks in the stream for the caller to
 * discard.
 */
#include "auxiliary/pairstat/lib/model_fits.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <utility>

#include "auxiliary/pairstat/lib/bound_notes.hpp"
#include "platform/numeric/edit_format.hpp"
#include "platform/numeric/free_format_writer.hpp"

namespace kestro::pairstat {
namespace {

// An exact fit ranks best without taking the logarithm of 0.
constexpr double kSmallestSumOfSquares = std::numeric_limits<double>::min();

void appendLine(std::string& text, std::string_view line) {
    text.append(line);
    text.push_back('\n');
}

}  // namespace

ModelSetup pairstatStartValues(std::int32_t modelCode, const LagTable& table, const fit::DataScale& scale) {
    return fit::variogramStartValues<fit::ModelParameters>(modelCode, table, scale);
}

double akaikeCriterion(std::int32_t m, double SSE, std::int32_t freeCount) {
    const float penalty = 2.0f * static_cast<float>(freeCount);
    // With 10 lags, SSE 1 and 3 free parameters this is 10 * 0 + 6 = 6. With SSE 0 the floor's
    // logarithm, about -708.4, gives about -7078.
    return static_cast<double>(m) * std::log(std::max(SSE, kSmallestSumOfSquares)) +
           static_cast<double>(penalty);
}

ModelFit fitOneModel(const ModelSetup& setup, const LagTable& table, std::int32_t modelCode) {
    ModelFit model;
    model.modelCode = modelCode;
    model.NPAR = setup.NPAR;
    fit::VariogramFitWorkspace workspace(fit::kPairstatMarqCapacity);
    const fit::VariogramFitResult<fit::ModelParameters> result =
        fit::fitVariogram(setup, table, modelCode, fit::kPairstatFitRules, workspace);
    model.status = result.status;
    model.P = result.P;
    // A fit that did not finish leaves fitted and boundStops empty and SSE and AIC at 0, so
    // callers must test status before using them.
    if (!result.finished()) return model;

    // The bounds live in the setup, so the fitted parameters are put into a copy of it to be
    // compared with them.
    ModelSetup ended = setup;
    ended.P = result.P;
    model.boundStops = fit::parametersOnBounds(ended);
    model.fitted.assign(result.fitted.begin(), result.fitted.end());
    model.SSE = 0.0;
    for (std::size_t i = 0; i < model.fitted.size(); ++i) {
        const double error = table.g[i] - model.fitted[i];
        model.SSE += error * error;
    }
    const std::int32_t m = table.size();
    // Without lags the criterion stays 0. Only the free parameters of the setup are counted, not
    // all NPAR.
    if (m > 0) model.AIC = akaikeCriterion(m, model.SSE, fit::freeParameterCount(setup));
    return model;
}

std::string variofittedBlock(const ModelFit& model, const LagTable& table) {
    using numeric::FreeFormatLine;
    static const numeric::EditFormat parameterFormat("(G12.5)");
    static const numeric::EditFormat errorFormat("(2G15.5)");
    static const numeric::EditFormat rowFormat("(4G15.5)");
    std::string block;
    appendLine(block, FreeFormatLine().integer(model.modelCode).str());
    appendLine(block, FreeFormatLine().integer(model.NPAR).str());
    for (std::size_t k = 0; k < static_cast<std::size_t>(model.NPAR); ++k) {
        block += parameterFormat.format({model.P.values[k]});
    }
    block += errorFormat.format({model.SSE, model.AIC});
    appendLine(block, FreeFormatLine().integer(table.size()).str());
    for (std::size_t i = 0; i < table.h.size(); ++i) {
        block += rowFormat.format({table.h[i], table.g[i], model.fitted[i], table.w[i]});
    }
    return block;
}

namespace {

bool allFinite(std::span<const double> values) {
    return std::all_of(values.begin(), values.end(), [](double value) { return std::isfinite(value); });
}

// Every number the model's block holds is finite.
bool isFinite(const ModelFit& model) {
    // Only the first NPAR values are judged, as only those are written.
    const auto parameters = std::span<const double>(model.P.values).first(static_cast<std::size_t>(model.NPAR));
    return allFinite(parameters) && std::isfinite(model.SSE) && std::isfinite(model.AIC) && allFinite(model.fitted);
}

}  // namespace

FitAllOutcome fitAllModels(const LagTable& table, const fit::DataScale& scale, std::ostream& out) {
    FitAllOutcome outcome;
    for (std::int32_t modelCode = fit::kSpherical; modelCode <= fit::kDoubleExponential;
         ++modelCode) {
        // Each model starts from the table alone, so nothing carries over from the model before
        // it.
        const ModelFit model = fitOneModel(pairstatStartValues(modelCode, table, scale), table, modelCode);
        const std::string which = "model " + std::to_string(modelCode);
        if (!model.status.finished()) {
            outcome.problem = "Error, " + which + " cannot be fitted to a lag table of " +
                              std::to_string(table.size()) + " classes; check the data and the request";
            return outcome;
        }
        if (!isFinite(model)) {
            outcome.problem = "Error, the fit of " + which +
                              " gave a number that is not finite; rescale the coordinates or the values "
                              "(for example to other units)";
            return outcome;
        }
        out << variofittedBlock(model, table);
        // An empty note means no parameter stopped at a bound, so the list can be shorter than the
        // number of models.
        if (std::string note = boundNote(model); !note.empty()) outcome.boundNotes.push_back(std::move(note));
    }
    outcome.fitted = true;
    return outcome;
}

}  // namespace kestro::pairstat
