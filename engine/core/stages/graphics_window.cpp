/*
 * Sets run.plotWindow when variogram or map plots are on; otherwise leaves it untouched.
 */
#include "engine/core/stages/graphics_window.hpp"

namespace kestro::engine {

Flow openGraphicsWindow(RunContext& run) {
    if (drawsPlots(run.switches))
        run.plotWindow = &run.session.graphicsWindow(kGraphicsTitle, kGraphicsRows, kGraphicsColumns);
    return Flow::Continue;
}

}  // namespace kestro::engine
