// The thread pool runs every task once, whatever the number of threads and
// tasks, and again in a following round; KESTRO_THREADS is read as a whole
// number within the allowed range or not at all.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <optional>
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
