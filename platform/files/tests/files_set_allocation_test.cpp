// A set of files put in place when memory runs out at any allocation of the
// commit: the failure comes out as std::bad_alloc before any file is
// touched, so the folder holds the earlier set whole (the new files' temporary
// names go with the files), never a mixture and never a file kept aside.
// This test program replaces the global operator new to make its N-th
// allocation fail.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <string>

#include "platform/files/replacing_file.hpp"
#include "platform/files/testing/current_temp_folder.hpp"
#include "platform/files/testing/folder_snapshot.hpp"

namespace {
// Allocations left before the one that fails; negative: none fails.
long g_allocationsBeforeFailure = -1;
bool g_failed = false;
}  // namespace

// The replacements pair malloc with free, which the compiler cannot see through.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_allocationsBeforeFailure == 0) {
        g_allocationsBeforeFailure = -1;
        g_failed = true;
        return nullptr;
    }
    if (g_allocationsBeforeFailure > 0) --g_allocationsBeforeFailure;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size) {
    if (void* memory = operator new(size, std::nothrow)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
#pragma GCC diagnostic pop

namespace kestro::files {
namespace {

namespace fs = std::filesystem;
using SetAllocation = testing::FilesFolder;
using Files = std::map<std::string, std::string>;

TEST_F(SetAllocation, AFailedAllocationAnywhereInACommitLeavesTheEarlierSet) {
    const Files earlier = {{"kriged.txt", "earlier output\n"},
                           {"out.kov", "earlier summary\n"},
                           {"report.txt", "earlier report\n"}};
    const Files renewed = {{"kriged.txt", "new output\n"}, {"out.kov", "new summary\n"}, {"report.txt", "new report\n"}};
    bool completed = false;
    int failures = 0;
    for (long at = 0; at < 1000 && !completed; ++at) {
        SCOPED_TRACE("the allocation that fails: " + std::to_string(at + 1));
        for (const auto& entry : fs::directory_iterator(path())) fs::remove(entry.path());
        for (const auto& [name, bytes] : earlier) write(name, bytes);
        bool threw = false;
        {
            ReplacingFile output("kriged.txt");
            ReplacingFile summary("out.kov");
            ReplacingFile report("report.txt", ReplacingFile::OnStop::PutInPlace);
            output.write("new output\n");
            summary.write("new summary\n");
            report.write("new report\n");
            ReplacingFile* const set[] = {&output, &summary, &report};
            g_failed = false;
            g_allocationsBeforeFailure = at;
            try {
                const SetCommit commit = commitTogether(set);
                g_allocationsBeforeFailure = -1;
                EXPECT_TRUE(commit.committed());
            } catch (const std::bad_alloc&) {
                g_allocationsBeforeFailure = -1;
                threw = true;
            }
        }
        if (threw) {
            ++failures;
            EXPECT_EQ(testing::regularFilesBelow(path()), earlier);
        } else {
            // No allocation was left to fail: the commit ran whole.
            EXPECT_FALSE(g_failed);
            completed = true;
            EXPECT_EQ(testing::regularFilesBelow(path()), renewed);
        }
    }
    EXPECT_TRUE(completed);
    // The commit allocates (names, lists): the failure really came at each of those.
    EXPECT_GT(failures, 5);
}

}  // namespace
}  // namespace kestro::files
