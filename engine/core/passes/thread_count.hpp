#pragma once
// How many threads the kriging passes use: the processors this process may
// run on (its CPU affinity), or the number set in KESTRO_THREADS.
#include <cstdint>
#include <optional>
#include <string_view>

namespace kestro::engine {

// Most threads KESTRO_THREADS may ask for.
inline constexpr std::int32_t kMostThreads = 256;

// The value of KESTRO_THREADS as a thread count: a whole number from 1 to
// kMostThreads (blanks around it allowed); nothing for any other text.
std::optional<std::int32_t> threadCountSetting(std::string_view text);

// The processors of this process's CPU affinity, at least 1.
std::int32_t availableProcessors();

// KESTRO_THREADS when it is set to a usable count, else availableProcessors().
std::int32_t krigingThreadCount();

}  // namespace kestro::engine
