#pragma once
// The calendar date and time of day a run started at.
#include <cstdint>

namespace kestro::engine {

// Calendar date and time of day at the start, for the date line and the seed.
struct StartClock {
    std::int32_t year = 0, month = 0, day = 0;
    std::int32_t hour = 0, minute = 0, second = 0, hundredths = 0;
};

}  // namespace kestro::engine
