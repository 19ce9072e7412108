/*
 * Chooses the number of kriging threads, preferring a usable setting in the environment and
 * otherwise counting the processors open to the process.
 */
#include "engine/core/passes/thread_count.hpp"

#include <sched.h>

#include <charconv>
#include <cstdlib>
#include <thread>

namespace kestro::engine {

std::optional<std::int32_t> threadCountSetting(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    std::int32_t count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    // Parsing stops at the first character that is not part of the number, so the end check turns
    // away text such as "8x"; a number too large for 32 bits gives an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (count < 1 || count > kMostThreads) return std::nullopt;
    return count;
}

std::int32_t availableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count >= 1) return count;
    }
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware >= 1 ? static_cast<std::int32_t>(hardware) : 1;
}

std::int32_t krigingThreadCount() {
    if (const char* text = std::getenv("KESTRO_THREADS")) {
        // A rejected setting, such as "0" or "300", is passed over without a message.
        if (const auto count = threadCountSetting(text)) return *count;
    }
    return availableProcessors();
}

}  // namespace kestro::engine
