// The built engine under limits set in its process: a limit on processes
// (as an unprivileged user, since it does not bind the superuser) and a limit
// on its address space. Asked for 8 threads, it kriges on those the system
// starts, down to its own thread alone, says so in one line of the report,
// and writes the same bytes as a run on one thread; a memory limit it cannot
// krige under stops it with a message. It never hangs and never aborts.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/testing/field_run.hpp"
#include "engine/testing/run_fixture.hpp"
#include "platform/files/testing/built_program.hpp"
#include "platform/files/testing/program_run.hpp"

namespace {

using kestro::engine::testing::readFile;
using kestro::files::testing::ProgramEnd;
using kestro::files::testing::ProgramOptions;

const std::filesystem::path kEngine = KESTRO_BIN_DIR "/KestroEngine";
// A user no other program runs as: the process limit counts the engine's threads alone.
constexpr uid_t kLimitedUser = 64991;

// What a run leaves that must not depend on how many threads ran.
struct Results {
    std::string kriged, summary, report;
    bool operator==(const Results&) const = default;
};

// The report's line when fewer threads ran than were asked for.
const std::regex kThreadLine(
    R"(\n {10}Kriged on ([1-7]) of the 8 threads asked for \(the system would start no more: [^\n]+\)\n)");

class EngineUnderLimits : public kestro::engine::testing::RunFixture {
protected:
    void SetUp() override {
        if (!kestro::files::testing::builtProgramPresent(kEngine)) return;
        kestro::engine::testing::writeFile(folder.file("data.txt"), kestro::engine::testing::fieldData());
        for (const auto& [key, value] : kestro::engine::testing::kFieldRunKeys) set(key, value);
        writeControl();
        // A run as another user must read the inputs and write beside them.
        kestro::files::testing::openToEveryone(folder.path());
    }

    ProgramEnd runEngine(const std::string& threads, ProgramOptions options) {
        for (const char* output : {"report.txt", "kriged.txt", "out.kov"}) std::filesystem::remove(folder.file(output));
        options.arguments = {"control.txt"};
        options.environment.push_back("KESTRO_HEADLESS=1");
        options.environment.push_back("KESTRO_THREADS=" + threads);
        options.errorsInOutput = true;
        return kestro::files::testing::runProgramIn(kEngine, folder.path(), options);
    }

    // The results, the report without its clock and without the thread line.
    Results results() const {
        const std::string report = kestro::engine::testing::reportWithoutClock(readFile(folder.file("report.txt")));
        return {readFile(folder.file("kriged.txt")), readFile(folder.file("out.kov")),
                std::regex_replace(report, kThreadLine, "\n")};
    }

    // The threads that ran, from the report's line; 8 when it has none.
    int threadsRan() const {
        std::smatch found;
        const std::string report = readFile(folder.file("report.txt"));
        return std::regex_search(report, found, kThreadLine) ? std::stoi(found[1]) : 8;
    }
};

TEST_F(EngineUnderLimits, AProcessLimitMeansFewerThreadsAndTheSameResults) {
    if (::geteuid() != 0) GTEST_SKIP() << "the limit binds a user by all of the user's processes: run as root, "
                                          "which runs the engine as a user of its own";
    ASSERT_EQ(runEngine("1", {}).exitCode, 0);
    const Results serial = results();
    ASSERT_NE(serial.kriged.find("\n      2601 "), std::string::npos);
    EXPECT_EQ(threadsRan(), 8) << "a run on one thread has no thread line";
    // The limit counts the user's processes and threads, the engine's own first.
    for (const rlim_t limit : {1, 2, 4, 6}) {
        SCOPED_TRACE("process limit " + std::to_string(limit));
        ProgramOptions options;
        options.processLimit = static_cast<long>(limit);
        options.asNobody = true;
        options.unprivilegedUser = kLimitedUser;
        if (!kestro::files::testing::kUnderProcessLimit.empty())
            options.environment.push_back(kestro::files::testing::kUnderProcessLimit);
        const ProgramEnd end = runEngine("8", options);
        ASSERT_FALSE(end.timedOut) << end.output;
        ASSERT_EQ(end.signal, 0) << end.output;
        ASSERT_EQ(end.exitCode, 0) << end.output;
        EXPECT_EQ(results(), serial);
        // One thread that started gives its room back when the next would not start.
        EXPECT_GE(threadsRan(), 1);
        EXPECT_LE(threadsRan(), std::max(1, static_cast<int>(limit) - 1));
    }
}

// From an address space too small to load the program up to one that holds
// all 8 threads: every run either kriges the same bytes, on the threads that
// fit, or stops with a message that memory ran out.
TEST_F(EngineUnderLimits, AMemoryLimitEndsWithTheResultsOrAMessage) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer reserves shadow memory far beyond any address-space limit";
#else
    ASSERT_EQ(runEngine("1", {}).exitCode, 0);
    const Results serial = results();
    constexpr rlim_t kMegabyte = 1 << 20;
    int fewer = 0, all = 0;
    for (rlim_t megabytes = 48; megabytes <= 256; megabytes += 16) {
        SCOPED_TRACE(std::to_string(megabytes) + " MB of address space");
        ProgramOptions options;
        options.addressSpaceLimit = static_cast<long>(megabytes * kMegabyte);
        const ProgramEnd end = runEngine("8", options);
        ASSERT_FALSE(end.timedOut) << end.output;
        ASSERT_EQ(end.signal, 0) << end.output;
        // Too little to load the program's libraries: it never started.
        if (end.exitCode == 127 && end.output.find("error while loading shared libraries") != std::string::npos)
            continue;
        if (end.exitCode == 1) {
            EXPECT_TRUE(std::regex_search(end.output, std::regex("KestroEngine: (ERROR - cannot hold .* of memory\\); |"
                                                                 "ERROR - the memory ran out in the run's |"
                                                                 "The program ended on an unexpected error: not "
                                                                 "enough memory)")))
                << end.output;
            continue;
        }
        ASSERT_EQ(end.exitCode, 0) << end.output;
        EXPECT_EQ(results(), serial);
        ++(threadsRan() < 8 ? fewer : all);
    }
    // The range holds each kind of end, the fewer threads among them.
    EXPECT_GT(fewer, 0);
    EXPECT_GT(all, 0);
#endif
}

}  // namespace
