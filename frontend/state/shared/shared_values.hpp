#pragma once
// The values the main window and the variogram workbench hold once for both;
// each window's later steps use whatever value was stored last, by either.
namespace kestro::frontend {

struct SharedValues {
    int modelNumber = 0;          // variogram model code 1-9; 0 until first set
    double lagCount = 0.0;        // number of lags as read, a fraction not rounded
    int weightType = 0;           // weighting code 0-3, -1 for none chosen
    double maxLagDistance = 0.0;  // 0 for none
    int parameterCount = 3;       // the workbench's parameter count: 3, 4 or 5
};

}  // namespace kestro::frontend
