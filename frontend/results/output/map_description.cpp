/*
 * Puts a drawn map into words: the quantity, the legend's ends, the grid or point count, and any
 * points without an estimate. mapDescription joins the parts, and its legend numbers come from the
 * legend's own formatter, so text and picture agree.
 */
#include "frontend/results/output/map_description.hpp"

#include "frontend/common/text/spoken_number.hpp"
#include "frontend/results/output/legend_number.hpp"

namespace kestro::frontend {

namespace {

std::string counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A count with its thousands set apart, as a reader says it: "2,500".
std::string grouped(std::size_t count) {
    std::string digits = std::to_string(count);
    // Works from the right, so a comma never shifts the places still to come: 1234567 becomes
    // 1234,567 and then 1,234,567.
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
    return digits;
}

// The legend label's digits; its short exponent forms ("5.E-03") are no
// number a reader says, so they are said as the number they stand for.
std::string legendEnd(double value) {
    const std::string label = formatLegendNumber(value);
    return label.find('E') == std::string::npos ? label : spokenLabel(label);
}

}  // namespace

std::string mapName(MappedQuantity quantity) {
    return quantity == MappedQuantity::Prediction ? "Prediction map" : "Standard deviation map";
}

std::string emptyMapDescription() { return "Nothing drawn yet: open a kriged output file."; }

std::string noEstimateText(const MapPoints& points) {
    // Empty text means nothing to report, and mapDescription then adds no sentence.
    if (points.withoutEstimate == 0) return {};
    // The noun follows the total and the verb the failed count: "1 of 2,500 points has no
    // estimate".
    return grouped(points.withoutEstimate) + " of " + grouped(points.total()) +
           (points.total() == 1 ? " point" : " points") + (points.withoutEstimate == 1 ? " has" : " have") +
           " no estimate: the kriging failed there; see the report";
}

std::string mapDescription(MappedQuantity quantity, double legendMinimum, double legendMaximum,
                           const std::optional<LatticeSteps>& lattice, const MapPoints& points) {
    std::string text = quantity == MappedQuantity::Prediction ? "Predicted value" : "Standard deviation of prediction";
    text += ", legend from " + legendEnd(legendMinimum) + " to " + legendEnd(legendMaximum) + "; ";
    if (lattice) {
        text += "grid of " + counted(lattice->columns, "column", "columns") + " by " +
                counted(lattice->rows, "row", "rows") + ".";
    } else {
        // Without a lattice there are no columns or rows to name, so the total stands in, points
        // without an estimate included.
        text += counted(points.total(), "point", "points") + ", not on a regular grid.";
    }
    if (const std::string without = noEstimateText(points); !without.empty()) text += " " + without + ".";
    return text;
}

}  // namespace kestro::frontend
