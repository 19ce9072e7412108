#pragma once
// What the variogram estimate hands to the graphics window after each fit
// when variogram plots are on.
#include <cstdint>
#include <span>

#include "engine/fit/variogram_parameters.hpp"

namespace kestro::engine {

class VariogramPlot {
public:
    virtual ~VariogramPlot() = default;
    // The lag points (H, G) and the model curve from P, in the distance range
    // XMIN..XMAX and the gamma range YMIN..YMAX.
    virtual void plotVariogram(double XMIN, double XMAX, double YMIN, double YMAX,
                               std::span<const double> H, std::span<const double> G,
                               const fit::FittingVector& P, std::int32_t MODTYP) = 0;
};

}  // namespace kestro::engine
