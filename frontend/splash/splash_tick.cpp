/*
 * Compares two times of day by total seconds and by their minute fields.
 */
#include "frontend/splash/splash_tick.hpp"

#include <cstdlib>

namespace kestro::frontend {

namespace {

int secondsOfDay(TimeOfDay time) { return time.hour * 3600 + time.minute * 60 + time.second; }

}  // namespace

SplashTick splashTick(TimeOfDay start, TimeOfDay now) {
    SplashTick tick;
    tick.elapsedSeconds = std::abs(secondsOfDay(now) - secondsOfDay(start));
    // From 10:59:58 to 11:00:00 only 2 seconds pass, but the minutes differ by 59.
    const int minuteDifference = std::abs(now.minute - start.minute);
    tick.close = tick.elapsedSeconds >= kSplashSeconds || minuteDifference > 1;
    return tick;
}

}  // namespace kestro::frontend
