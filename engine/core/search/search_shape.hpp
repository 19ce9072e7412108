#pragma once
// The shape of the neighbourhood searches: circular with plain distances, or
// directional distances from the anisotropy settings.
#include <cstdint>

#include "engine/core/settings/settings.hpp"

namespace kestro::engine {

struct SearchShape {
    bool circular = true;
    bool geos = false;  // IGEOS
    float PHI = 0, PSIN = 0, PCOS = 0;
    std::int32_t MODTYP = 0;  // the adaptive search is directional for model 9 only
};

SearchShape searchShapeFrom(const Settings& settings, const Switches& switches);

// Distance d from the prediction point to a datum at offset (dx, dy), stretched
// by the direction of the offset. An |dx| below `dxFloor` is taken as the
// floor, so a vertical offset keeps a direction. Coinciding points stay at 0.
float directionalDistance(float d, float dx, float dy, float dxFloor, const SearchShape& shape);

}  // namespace kestro::engine
