#include "frontend/results/output/map_description.hpp"

#include "frontend/results/output/legend_number.hpp"

namespace kestro::frontend {

namespace {

std::string counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::string mapName(MappedQuantity quantity) {
    return quantity == MappedQuantity::Prediction ? "Prediction map" : "Standard deviation map";
}

std::string emptyMapDescription() { return "Nothing drawn yet: open a kriged output file."; }

std::string mapDescription(MappedQuantity quantity, double legendMinimum, double legendMaximum,
                           const std::optional<LatticeSteps>& lattice, std::size_t paintedPoints) {
    std::string text = quantity == MappedQuantity::Prediction ? "Predicted value" : "Standard deviation of prediction";
    text += ", legend from " + formatLegendNumber(legendMinimum) + " to " + formatLegendNumber(legendMaximum) + "; ";
    if (lattice) {
        text += "grid of " + counted(lattice->columns, "column", "columns") + " by " +
                counted(lattice->rows, "row", "rows") + ".";
    } else {
        text += counted(paintedPoints, "point", "points") + ", not on a regular grid.";
    }
    return text;
}

}  // namespace kestro::frontend
