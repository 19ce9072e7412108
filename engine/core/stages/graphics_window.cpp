#include "engine/core/stages/graphics_window.hpp"

namespace kestro::engine {

Flow openGraphicsWindow(RunContext& run) {
    if (run.switches.graph || run.switches.map)
        run.plotWindow = &run.session.graphicsWindow(kGraphicsTitle, kGraphicsRows, kGraphicsColumns);
    return Flow::Continue;
}

}  // namespace kestro::engine
