/*
 * Tests whether a number of threads can exist at once by starting them, holding them on a
 * condition variable, then releasing and joining them. A count of zero or less starts none and
 * gives true.
 */
#include "platform/window/thread_probe.hpp"

#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace kestro::window {

bool threadsCanStart(int count) {
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::vector<std::thread> threads;
    bool started = true;
    try {
        threads.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
        for (int thread = 0; thread < count; ++thread)
            threads.emplace_back([&] {
                std::unique_lock lock(mutex);
                released.wait(lock, [&] { return release; });
            });
    } catch (const std::system_error&) {
        started = false;
    } catch (const std::bad_alloc&) {
        started = false;
    }
    {
        // Needed after a failed start too: threads already running wait for this flag, and without
        // it the joins below would never return.
        const std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
    for (std::thread& thread : threads) thread.join();
    return started;
}

}  // namespace kestro::window
