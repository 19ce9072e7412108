// The thread pool runs every task once, whatever the number of threads and
// tasks, and again in a following round; with fewer threads than asked when
// the system starts no more; a task's exception reaches the caller after the
// round. KESTRO_THREADS is read as a whole number within the allowed range or
// not at all.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/passes/thread_count.hpp"
#include "engine/core/passes/worker_pool.hpp"

namespace kestro::engine {
namespace {

TEST(WorkerPool, RunsEveryTaskOnceOnValidWorkers) {
    for (const std::int32_t threads : {1, 2, 5}) {
        WorkerPool pool(threads);
        EXPECT_EQ(pool.threads(), threads);
        for (const std::int64_t count : {0, 1, 3, 1000}) {
            std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
            std::atomic<bool> badWorker{false};
            auto task = [&](std::int64_t number, std::int32_t worker) {
                runs[static_cast<std::size_t>(number)].fetch_add(1);
                if (worker < 0 || worker >= threads) badWorker = true;
            };
            pool.run(count, task);
            for (std::int64_t n = 0; n < count; ++n)
                ASSERT_EQ(runs[static_cast<std::size_t>(n)].load(), 1) << threads << " threads, task " << n;
            EXPECT_FALSE(badWorker);
        }
    }
}

// Runs `count` tasks and says whether each ran exactly once.
bool runsEachTaskOnce(WorkerPool& pool, std::int64_t count) {
    std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
    auto task = [&](std::int64_t number, std::int32_t) { runs[static_cast<std::size_t>(number)].fetch_add(1); };
    pool.run(count, task);
    for (const auto& run : runs)
        if (run.load() != 1) return false;
    return true;
}

TEST(WorkerPool, ATaskThatThrowsIsThrownOnceTheRoundIsOver) {
    for (const std::int32_t threads : {1, 4}) {
        WorkerPool pool(threads);
        std::vector<std::atomic<int>> runs(100);
        auto task = [&](std::int64_t number, std::int32_t) {
            runs[static_cast<std::size_t>(number)].fetch_add(1);
            if (number % 10 == 3) throw std::bad_alloc();
        };
        EXPECT_THROW(pool.run(100, task), std::bad_alloc) << threads << " threads";
        for (const auto& run : runs) EXPECT_EQ(run.load(), 1);
        // The pool goes on working.
        EXPECT_TRUE(runsEachTaskOnce(pool, 1000));
    }
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// The process's memory in bytes, as the address-space limit counts it.
long long addressSpaceNow() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0) return std::stoll(line.substr(7)) * 1024;
    return -1;
}
#endif

// Under an address-space limit that leaves room for few thread stacks (set in
// a child process, which it binds whoever runs the test) the pool starts
// fewer threads, says why, and still runs every task once.
TEST(WorkerPool, StartsWhatTheSystemAllowsDownToTheCallerAlone) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory does not leave room for an address-space limit";
#else
    constexpr long long kRoom = 12LL << 20;  // about one thread's stack of 8 MB, and what the tasks need
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const long long size = addressSpaceNow();
        const rlimit limit{static_cast<rlim_t>(size + kRoom), static_cast<rlim_t>(size + kRoom)};
        if (size < 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(2);
        WorkerPool pool(64);
        const bool fewer = pool.threads() >= 1 && pool.threads() < 64 && !pool.shortfall().empty();
        ::_exit(fewer && runsEachTaskOnce(pool, 1000) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}

TEST(ThreadCount, ReadsAWholeNumberInRange) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> count;
    };
    for (const Case& c : {Case{"1", 1}, Case{" 8 ", 8}, Case{"256", 256}, Case{"0", std::nullopt},
                          Case{"257", std::nullopt}, Case{"-2", std::nullopt}, Case{"4x", std::nullopt},
                          Case{"2.5", std::nullopt}, Case{"", std::nullopt}, Case{"all", std::nullopt},
                          Case{"99999999999", std::nullopt}})
        EXPECT_EQ(threadCountSetting(c.text), c.count) << '"' << c.text << '"';
    EXPECT_GE(availableProcessors(), 1);
}

}  // namespace
}  // namespace kestro::engine
