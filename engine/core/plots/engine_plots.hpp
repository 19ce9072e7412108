#pragma once
// What the run keeps for its plots between calls: the variogram plot's axes,
// the neighbourhood plot's last marker sizes, and the map's frame, disc size
// and colours. Held by the run, one set per run.
#include "engine/core/plots/plot_gamma.hpp"
#include "engine/core/plots/plot_map_point.hpp"
#include "engine/core/plots/plot_neighbourhood.hpp"

namespace kestro::engine {

struct EnginePlots {
    PlotGammaState gamma;
    NeighbourhoodPlotState neighbourhood;
    MapPlotState map;
};

}  // namespace kestro::engine
