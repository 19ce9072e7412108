#pragma once
// A fixed set of threads that share out numbered tasks: the calling thread
// hands over a range of task numbers, takes part itself, and returns once
// every task has run. With one thread everything runs on the caller.
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kestro::engine {

class WorkerPool {
public:
    // `threads` counts the caller; at least 1. A thread the system will not
    // start (a process or memory limit) ends the starting: the pool works
    // with those already running but one, which leaves the run some room,
    // down to the caller alone.
    explicit WorkerPool(std::int32_t threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The threads that run, the caller included.
    std::int32_t threads() const { return static_cast<std::int32_t>(m_threads.size()) + 1; }
    // Why the pool has fewer threads than asked for (the system's reason); empty when it has them all.
    const std::string& shortfall() const { return m_shortfall; }

    // Calls task(number, worker) once for every number in 0..count-1, spread
    // over the threads, the worker number (0 = the caller) telling whose state
    // to use; returns when all are done. An exception a task throws (memory
    // running out) is thrown here once the round is over; the other tasks run.
    template <typename Task>
    void run(std::int64_t count, Task& task) {
        runErased(count, &task, [](void* context, std::int64_t number, std::int32_t worker) {
            (*static_cast<Task*>(context))(number, worker);
        });
    }

private:
    using Call = void (*)(void*, std::int64_t, std::int32_t);
    void runErased(std::int64_t count, void* context, Call call);
    void work(std::int32_t worker);
    void takeTasks(std::int32_t worker);

    std::vector<std::thread> m_threads;
    std::string m_shortfall;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    // The current round: set under the mutex before the threads are woken.
    std::uint64_t m_round = 0;
    bool m_stopping = false;
    std::int32_t m_helpers = std::numeric_limits<std::int32_t>::max();  // helpers numbered above this end
    void* m_context = nullptr;
    Call m_call = nullptr;
    std::int64_t m_count = 0;
    std::int64_t m_next = 0;      // next task number to hand out (under the mutex)
    std::int32_t m_busy = 0;      // helper threads still in the round
    std::exception_ptr m_failure;  // the round's first exception (under the mutex)
};

}  // namespace kestro::engine
