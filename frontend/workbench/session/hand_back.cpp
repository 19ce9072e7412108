/*
 * Turns the workbench's parameters into texts for the main window, leaving a field without a value
 * when its parameter was never set or the model does not use it.
 */
#include "frontend/workbench/session/hand_back.hpp"

#include "frontend/workbench/numerics/format_num.hpp"

namespace kestro::workbench {
namespace {

std::optional<std::string> textOf(const WorkbenchData& data, std::size_t index) {
    if (!data.parameterSet[index]) return std::nullopt;
    return formatNumber(data.p[index]);
}

}  // namespace

HandBackParameters handBackParameters(const WorkbenchData& data, int modelNumber) {
    HandBackParameters parameters;
    parameters.C0 = textOf(data, kC0);
    parameters.C1 = textOf(data, kC1);
    parameters.A1 = textOf(data, kA1);
    // alfa and C2 are both the fourth parameter, so the model number decides which field receives
    // it; the two ranges do not overlap.
    if (modelNumber >= kStable && modelNumber <= kMatern) parameters.alfa = textOf(data, kAlfa);
    if (modelNumber > kMatern) {
        parameters.C2 = textOf(data, kC2);
        parameters.A2 = textOf(data, kA2);
    }
    return parameters;
}

}  // namespace kestro::workbench
