// The front end started with its standard streams closed (as a desktop
// launcher or `KestroInterface <&- >&- 2>&-` may start it) has /dev/null on
// each of them while it runs, so Qt's warnings never go into a file it
// opens; it still shows its windows and ends as usual. The screenshot mode
// keeps it running for some seconds and ends it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/testing/built_program.hpp"
#include "platform/files/testing/non_regular_files.hpp"
#include "platform/files/testing/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kInterface = KESTRO_BIN_DIR "/KestroInterface";

// Where descriptor `stream` of process `pid` leads; empty when it is closed
// (or the process has ended).
std::string descriptorTarget(pid_t pid, int stream) {
    std::error_code error;
    const fs::path target =
        fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(stream), error);
    return error ? std::string() : target.string();
}

TEST(ProgramStreams, ClosedStandardStreamsLeadToTheNullDeviceWhileItRuns) {
    if (!kestro::files::testing::builtProgramPresent(kInterface)) return;
    kestro::files::testing::TempFolder folder;
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(folder.path().c_str()) != 0) ::_exit(126);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("KESTRO_SCREENSHOTS", folder.path().c_str(), 1);
        for (int stream = 0; stream < 3; ++stream) ::close(stream);
        ::execl(kInterface.c_str(), kInterface.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(child, 0);
    // Looked at once the splash has been saved: the program is well under way.
    std::vector<std::string> targets;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(folder.file("About.png")) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (int stream = 0; stream < 3; ++stream) targets.push_back(descriptorTarget(child, stream));
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) ::kill(child, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (const std::string& target : targets) EXPECT_EQ(target, "/dev/null");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(kestro::files::testing::fileBytes(folder.file("About.png")).rfind("\x89PNG", 0), 0u);
}

}  // namespace
