#pragma once
// The switches a run reads from its environment.
#include <string>

namespace kestro::window {

struct RunEnvironment {
    // No window opens: windows write to standard output, questions read
    // standard input.
    bool headless = false;
    // Where the graphics window's picture is saved at the end; empty: nowhere.
    std::string plotPngPath;
};

// Headless when KESTRO_HEADLESS is 1, when Qt is told to draw offscreen, or
// when there is no display at all. KESTRO_PLOT_PNG names the picture file.
RunEnvironment readRunEnvironment();

}  // namespace kestro::window
