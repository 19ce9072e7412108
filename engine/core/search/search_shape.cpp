/*
 * Turns the settings into a search shape and stretches a distance by the direction of its offset,
 * so that a search can compare the result with one radius as if the neighbourhood were round.
 */
#include "engine/core/search/search_shape.hpp"

#include <cmath>

namespace kestro::engine {

SearchShape searchShapeFrom(const Settings& settings, const Switches& switches) {
    SearchShape shape;
    shape.circular = switches.circularSearch;
    shape.geos = switches.geos;
    shape.PHI = settings.PHI;
    shape.PSIN = settings.PSIN;
    shape.PCOS = settings.PCOS;
    shape.MODTYP = settings.MODTYP;
    return shape;
}

float directionalDistance(float d, float dx, float dy, float dxFloor, const SearchShape& shape) {
    // Without this a coinciding point on a zero floor would give 0/0 and vanish from the search.
    if (d == 0.0f) return 0.0f;
    if (std::abs(dx) < dxFloor) dx = dxFloor;
    const float theta = std::atan(dy / dx) - shape.PHI;
    const float cosine = std::cos(theta);
    const float sine = std::sin(theta);
    const float c = cosine * cosine;
    const float s = sine * sine;
    // Both formulas scale by q along PHI and by 1/q across it: PCOS = 1 and PSIN = 4 give q = 0.5,
    // so d = 10 becomes 5 or 20.
    const float q = std::sqrt(shape.PCOS / shape.PSIN);
    if (shape.geos) return d * std::sqrt(q * q * c + s / (q * q));
    return d * (q * c + s / q);
}

}  // namespace kestro::engine
