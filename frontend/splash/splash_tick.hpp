#pragma once
// The splash's clock rule, free of any window.
namespace kestro::frontend {

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

struct SplashTick {
    int elapsedSeconds = 0;  // what `labtime` shows
    bool close = false;
};

// Four whole clock seconds after the start, or a clock minute that moved by
// more than one (the clock was set, or the hour turned over), close the
// splash. Differences are taken as magnitudes, so a clock set back counts too.
SplashTick splashTick(TimeOfDay start, TimeOfDay now);

// The splash stays this many whole seconds.
inline constexpr int kSplashSeconds = 4;

}  // namespace kestro::frontend
