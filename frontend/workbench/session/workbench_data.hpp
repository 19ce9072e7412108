#pragma once
// What the workbench keeps for the whole program run, whether its window is
// open or not: the lag table and its extremes, the parameters with their
// fixed flags and slider ranges, and whether a table was computed and a
// fitted model loaded. Reopening the window finds them as they were left.
#include <array>

#include "frontend/workbench/numerics/lag_table.hpp"
#include "frontend/workbench/numerics/model_parameters.hpp"
#include "frontend/workbench/session/vario_data_reader.hpp"

namespace kestro::workbench {

// Start values of the pair-count extremes, so that the first table read
// replaces both.
inline constexpr double kNoFewestPairs = 1.0e30;
inline constexpr double kNoMostPairs = -1000.0;

struct WorkbenchData {
    LagTable table;
    // Rows read by the last calculation or load: every loop over the table
    // runs over these, whatever number of lags the main window stored since.
    int rows = 0;
    TableExtremes extremes;
    double fewestPairs = kNoFewestPairs;
    double mostPairs = kNoMostPairs;

    ParameterVector p{};
    FixedFlags fixed{};
    ParameterVector sliderMinimum{};
    ParameterVector sliderMaximum{};

    bool computed = false;  // a lag table was read
    bool loaded = false;    // a fitted block was loaded
    // Parameters the workbench has set in this program run (loaded, read
    // from the rows, fitted or moved by a slider): only these are handed
    // back to the main window.
    std::array<bool, kMaxParameters> parameterSet{};

    // What the in-process data reader read last.
    PointStore points;
};

}  // namespace kestro::workbench
