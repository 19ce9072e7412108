/*
 * Joins the model's name and parameters, the lag class count and the axis ranges into one line of
 * text. The ranges come from label texts already stored in the scene, so the labels must be laid
 * out before plotDescription is called.
 */
#include "frontend/workbench/plot/plot_description.hpp"

#include <cstddef>

#include "frontend/common/text/spoken_number.hpp"
#include "frontend/workbench/numerics/format_num.hpp"
#include "frontend/workbench/numerics/model_parameters.hpp"

namespace kestro::workbench {
namespace {

// An axis label as the number it shows: "0.2", where the label shows ".2".
std::string spoken(const std::string& label) { return frontend::spokenLabel(label); }

std::string modelText(const PlotInput& input) {
    // Codes start at 1 and the names at 0, so this check also keeps the lookup below inside the
    // array.
    if (input.modelNumber < 1 || input.modelNumber > static_cast<int>(kModelNames.size())) return "No model";
    std::string text = std::string(kModelNames[static_cast<std::size_t>(input.modelNumber - 1)]) + " model with ";
    // The count limits the loop to the slots this model uses; leftover values in the others are
    // not read out.
    const auto count = static_cast<std::size_t>(modelParameterCount(input.modelNumber));
    for (std::size_t k = 0; k < count; ++k) {
        if (k > 0) text += ", ";
        text += std::string(parameterCaption(k, input.modelNumber)) + " " + formatNumber(input.p[k]);
    }
    return text;
}

}  // namespace

std::string plotDescription(const PlotScene& scene, const PlotInput& input) {
    return modelText(input) + ", over " + std::to_string(input.rows) +
           (input.rows == 1 ? " lag class" : " lag classes") + "; distance from " + spoken(scene.distanceFrom) +
           " to " + spoken(scene.distanceTo) + ", semivariance from " + spoken(scene.semivarianceFrom) + " to " +
           spoken(scene.semivarianceTo) + ".";
}

}  // namespace kestro::workbench
