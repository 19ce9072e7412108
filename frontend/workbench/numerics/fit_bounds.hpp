#pragma once
// The bounds of the workbench's fit and the slider maxima that go with them,
// set from the lag table's extremes before every fit.
#include "frontend/workbench/numerics/lag_table.hpp"
#include "frontend/workbench/numerics/model_parameters.hpp"

namespace kestro::workbench {

struct FitBounds {
    ParameterVector lower{};
    ParameterVector upper{};
};

// Bounds of parameters 0..parameterCount-1 (and of the fourth and fifth by the
// model): 1e-5..10000 to begin with; C0 from 0, with 10 x g2 above when g1
// exceeds 10000; A1 from h1/40, with 500 x h2 above when h2 exceeds 10000;
// for models 8 and 9 A2 alike from h1/80; for models 5-7 ALFA up to 2. Sets
// the slider maxima of C0 (g2), A1 (h2), and of ALFA (2) or C2 (1.5 x g2) and
// A2 (3 x h2); C1's slider maximum is left as it is.
FitBounds initialBounds(int parameterCount, int modelNumber, const TableExtremes& extremes,
                        ParameterVector& sliderMaximum);

}  // namespace kestro::workbench
