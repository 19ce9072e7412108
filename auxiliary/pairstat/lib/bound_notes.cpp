/*
 * Builds the paragraph that tells the user which free parameters of one fitted model ended on a
 * bound, naming the model once and taking each sentence from the engine's text.
 */
#include "auxiliary/pairstat/lib/bound_notes.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/fit/bound_stop_text.hpp"
#include "engine/fit/variogram_parameters.hpp"

namespace kestro::pairstat {
namespace {

// The models' names as the workbench lists them, by model code.
constexpr std::array<std::string_view, 9> kModelNames = {
    "Spherical", "Exponential", "Gaussian", "Linear with sill", "Stable", "Generalised Cauchy", "Matern",
    "Double spherical", "Double exponential"};

std::string modelTitle(std::int32_t modelCode) {
    std::string title = "model " + std::to_string(modelCode);
    // Codes count from 1 and the table from 0, so code 7 reads index 6, "Matern". Any other code
    // keeps its bare number instead of reading outside the table.
    if (fit::isModelCode(modelCode))
        title += " (" + std::string(kModelNames[static_cast<std::size_t>(modelCode - 1)]) + ")";
    return title;
}

}  // namespace

std::string boundNote(const ModelFit& model) {
    std::string note;
    for (const fit::BoundStop& stop : model.boundStops) {
        note += note.empty() ? "In the fit of " + modelTitle(model.modelCode) + ", " : " ";
        note += fit::boundStopText<fit::ModelParameters>(stop, model.modelCode) + ".";
    }
    return note;
}

}  // namespace kestro::pairstat
