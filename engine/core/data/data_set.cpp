#include "engine/core/data/data_set.hpp"

namespace kestro::engine {

float withOrigin(float reduced, double offset) {
    return static_cast<float>(static_cast<double>(reduced) + offset);
}

}  // namespace kestro::engine
