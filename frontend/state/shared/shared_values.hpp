#pragma once
// The values the main window and the variogram workbench hold once for both;
// each window's later steps use whatever value was stored last, by either.
namespace kestro::frontend {

struct SharedValues {
    int model_no = 0;           // variogram model code 1-9; 0 until first set
    double lag_count = 0.0;     // number of lags as read, a fraction not rounded
    int weight_type = 0;        // weighting code 0-3, -1 for none chosen
    double max_lag_dist = 0.0;  // 0 for none
    int param_count = 3;        // the workbench's parameter count: 3, 4 or 5
};

}  // namespace kestro::frontend
