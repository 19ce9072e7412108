#pragma once
// What the run keeps about its prediction points from their set-up to the end
// of the passes: the rectangle, the grid, the search index and the results
// that the summary file and the report's closing summary report.
#include <cstdint>
#include <fstream>
#include <memory>

#include "engine/core/output/output_records.hpp"
#include "engine/core/output/point_tally.hpp"
#include "engine/core/prediction/prediction_points.hpp"
#include "engine/core/search/cell_index.hpp"
#include "engine/core/search/search_shape.hpp"
#include "platform/files/replacing_stream.hpp"

namespace kestro::engine {

class KrigingEstimator;

struct PredictionRun {
    PredictionRun();
    ~PredictionRun();
    PredictionRun(const PredictionRun&) = delete;
    PredictionRun& operator=(const PredictionRun&) = delete;

    Rectangle interpolation;       // reduced coordinates
    bool fromGridFile = false;
    GridCounts grid;               // regular grid only
    std::int64_t pointCount = 0;   // N
    std::int32_t mapColumns = 1;   // for the map plot
    std::unique_ptr<PointScratch> gridPoints;  // grid file's points, in order

    CellIndex index;
    SearchShape shape;
    std::unique_ptr<KrigingEstimator> estimator;

    float withinBlockVariance = 0;  // BVAR: 0 for punctual kriging
    std::int32_t NEST = 14;
    float lastRmse = 0;             // of the last local fit, for the parameter file

    files::ReplacingStream parameters;  // PARFIL, local variogram only; put in place at the end
    Summary summary;
    PointTally tally;  // failed points and negative variances, over all passes
};

}  // namespace kestro::engine
