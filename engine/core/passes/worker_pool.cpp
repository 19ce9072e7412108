/*
 * Shares numbered tasks among a fixed set of helper threads and the calling thread, which acts as
 * worker 0. A round is posted under the mutex, each thread takes the next number until none is
 * left, and the caller returns once the helpers have checked in. An exception does not end the
 * round: the first one is kept and rethrown to the caller afterwards.
 */
#include "engine/core/passes/worker_pool.hpp"

#include <algorithm>
#include <new>
#include <system_error>
#include <utility>

namespace kestro::engine {

WorkerPool::WorkerPool(std::int32_t threads) {
    // A request for 4 threads starts helpers 1 to 3; a request for 1 or less starts none.
    const std::int32_t helpers = std::max(threads, 1) - 1;
    try {
        m_threads.reserve(static_cast<std::size_t>(helpers));
        for (std::int32_t worker = 1; worker <= helpers; ++worker)
            m_threads.emplace_back([this, worker] { work(worker); });
    } catch (const std::system_error& error) {
        m_shortfall = error.code().message();
    } catch (const std::bad_alloc&) {
        m_shortfall = "not enough memory for another thread";
    }
    // The system is at its limit: the last thread gives its room (its stack,
    // under a memory limit) back to the run.
    if (!m_shortfall.empty() && !m_threads.empty()) {
        {
            const std::lock_guard lock(m_mutex);
            // Only the last thread's number now exceeds the limit: with 5 started, the limit is 4
            // and worker 5 leaves.
            m_helpers = static_cast<std::int32_t>(m_threads.size()) - 1;
        }
        m_wake.notify_all();
        m_threads.back().join();
        m_threads.pop_back();
    }
}

WorkerPool::~WorkerPool() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads) thread.join();
}

void WorkerPool::runErased(std::int64_t count, void* context, Call call) {
    if (count <= 0) return;
    {
        const std::lock_guard lock(m_mutex);
        m_context = context;
        m_call = call;
        m_count = count;
        m_next = 0;
        // Every helper is counted, even one that finds no task left, so none can still be using
        // this round's context when the next is posted.
        m_busy = static_cast<std::int32_t>(m_threads.size());
        m_failure = nullptr;
        ++m_round;
    }
    if (!m_threads.empty()) m_wake.notify_all();
    takeTasks(0);
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_busy == 0; });
    if (m_failure) std::rethrow_exception(std::exchange(m_failure, nullptr));
}

void WorkerPool::takeTasks(std::int32_t worker) {
    for (;;) {
        std::int64_t number = 0;
        {
            const std::lock_guard lock(m_mutex);
            if (m_next >= m_count) return;
            number = m_next++;
        }
        try {
            m_call(m_context, number, worker);
        } catch (...) {
            const std::lock_guard lock(m_mutex);
            if (!m_failure) m_failure = std::current_exception();
        }
    }
}

void WorkerPool::work(std::int32_t worker) {
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            // Comparing round numbers keeps a helper from repeating a finished round and lets it
            // notice one posted before it began to wait.
            m_wake.wait(lock, [&] { return m_stopping || worker > m_helpers || m_round != seen; });
            if (m_stopping || worker > m_helpers) return;
            seen = m_round;
        }
        takeTasks(worker);
        {
            const std::lock_guard lock(m_mutex);
            --m_busy;
        }
        m_done.notify_one();
    }
}

}  // namespace kestro::engine
