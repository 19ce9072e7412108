#pragma once
// The workbench's variogram plot as a picture in data coordinates (distance
// across, semivariance upward), computed without Qt: the axes with ticks and
// labels, a disc per lag class coloured by its number of pairs, the model
// curve, and the pair-count legend. A widget only maps it onto the screen.
#include <array>
#include <string>
#include <vector>

#include "frontend/workbench/numerics/lag_table.hpp"
#include "frontend/workbench/numerics/model_parameters.hpp"
#include "frontend/workbench/plot/pair_colours.hpp"

namespace kestro::workbench {

struct PlotPoint {
    double x = 0, y = 0;
};

struct PlotLine {
    PlotPoint from, to;
};

// A text whose top left corner stands at `at`.
struct PlotLabel {
    PlotPoint at;
    std::string text;
};

// Filled in its colour, then outlined in black; the radius is in distance
// units, so it is a circle on the screen.
struct PlotDisc {
    PlotPoint centre;
    double radius = 0;
    int colourIndex = 1;
    RgbColour colour;
};

// The description of a picture without axes.
inline constexpr const char* kNoPlotDescription = "No variogram calculated yet.";

struct PlotScene {
    // False when the table's largest distance or semivariance gives no scale
    // (no table yet): the picture is then left blank.
    bool hasAxes = false;
    // The picture's window onto the data: its top left and bottom right corners.
    double left = 0, top = 0, right = 0, bottom = 0;
    std::vector<PlotLine> axes;
    std::vector<PlotLine> ticks;
    std::vector<PlotLabel> labels;
    std::vector<PlotDisc> discs;
    // The model curve, its points joined in order.
    std::vector<PlotPoint> curve;

    std::array<RgbColour, kPairColourCount> legend{};
    std::string fewestPairsText, mostPairsText;  // `fewestPairsLabel`, `mostPairsLabel`

    // The first and last label of each axis inside the picture: the ranges
    // a reader of the picture takes from it.
    std::string distanceFrom, distanceTo, semivarianceFrom, semivarianceTo;
    // What a screen reader says of the picture (plot_description.hpp).
    std::string description = kNoPlotDescription;
};

struct PlotInput {
    TableExtremes extremes;
    const LagTable* table = nullptr;
    int rows = 0;
    ParameterVector p{};
    int modelNumber = 0;
    double fewestPairs = 0, mostPairs = 0;
};

// Tick marks of each axis; 10 intervals.
inline constexpr int kPlotTickCount = 11;
// Points of the model curve: the start and 50 more, 1/51 of the axis apart.
inline constexpr int kCurveSegments = 50;

PlotScene buildPlotScene(const PlotInput& input);

}  // namespace kestro::workbench
