#include "engine/core/passes/worker_pool.hpp"

#include <algorithm>

namespace kestro::engine {

WorkerPool::WorkerPool(std::int32_t threads) {
    const std::int32_t helpers = std::max(threads, 1) - 1;
    m_threads.reserve(static_cast<std::size_t>(helpers));
    for (std::int32_t worker = 1; worker <= helpers; ++worker)
        m_threads.emplace_back([this, worker] { work(worker); });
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
    if (m_threads.empty()) {
        for (std::int64_t number = 0; number < count; ++number) call(context, number, 0);
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_context = context;
        m_call = call;
        m_count = count;
        m_next = 0;
        m_busy = static_cast<std::int32_t>(m_threads.size());
        ++m_round;
    }
    m_wake.notify_all();
    takeTasks(0);
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_busy == 0; });
}

void WorkerPool::takeTasks(std::int32_t worker) {
    for (;;) {
        std::int64_t number = 0;
        {
            const std::lock_guard lock(m_mutex);
            if (m_next >= m_count) return;
            number = m_next++;
        }
        m_call(m_context, number, worker);
    }
}

void WorkerPool::work(std::int32_t worker) {
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stopping || m_round != seen; });
            if (m_stopping) return;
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
