// The built engine in its windows, under a virtual X server, with a limit on
// processes (as an unprivileged user no other program runs as, since the
// limit does not bind the superuser and counts all of a user's processes):
// where the windows' own threads cannot start it runs without them, and
// where they can, its kriging threads leave the windows what they need to
// draw the plots. Every run ends by itself with the results of a run on one
// thread.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/testing/field_run.hpp"
#include "engine/testing/run_fixture.hpp"
#include "platform/files/testing/built_program.hpp"
#include "platform/files/testing/program_run.hpp"

namespace {

using kestro::engine::testing::readFile;

const std::filesystem::path kEngine = KESTRO_BIN_DIR "/KestroEngine";
// A user no other program runs as: the process limit counts the engine's threads alone.
constexpr int kLimitedUser = 64994;

bool hasCommand(const std::string& name) {
    return std::system(("command -v " + name + " > /dev/null 2>&1").c_str()) == 0;
}

class EngineWindowsUnderLimits : public kestro::engine::testing::RunFixture {
protected:
    void SetUp() override {
#if defined(__SANITIZE_THREAD__)
        GTEST_SKIP() << "the window toolkit's libraries are not built for ThreadSanitizer, which cannot see their "
                        "locking and reports races within them";
#endif
        if (!kestro::files::testing::builtProgramPresent(kEngine)) return;
        if (::geteuid() != 0) GTEST_SKIP() << "the limit on processes binds only a user the test can take on as root";
        for (const char* command : {"xvfb-run", "prlimit", "setpriv"})
            if (!hasCommand(command)) GTEST_SKIP() << command << " is not installed";
        kestro::engine::testing::writeFile(folder.file("data.txt"), kestro::engine::testing::fieldData());
        // The variogram fitted and both plots drawn in the graphics window.
        for (const auto& [key, value] : kestro::engine::testing::kFieldRunKeys) set(key, value);
        for (const char* key : {"jcomvar", "jigraph", "jimap"}) set(key, "1");
        writeControl();
        kestro::files::testing::openToEveryone(folder.path());
    }
};

TEST_F(EngineWindowsUnderLimits, EveryRunEndsWithTheResultsOfOneThread) {
    kestro::files::testing::ProgramOptions serial;
    serial.arguments = {"control.txt"};
    serial.environment = {"KESTRO_HEADLESS=1", "KESTRO_THREADS=1"};
    ASSERT_EQ(kestro::files::testing::runProgramIn(kEngine, folder.path(), serial).exitCode, 0);
    const std::string kriged = readFile(folder.file("kriged.txt"));
    struct Case {
        int processes;
        bool windows;  // whether the windows' threads can start beside the program's own
    };
    for (const Case& c : {Case{1, false}, Case{2, false}, Case{4, false}, Case{6, true}, Case{8, true}}) {
        SCOPED_TRACE(std::to_string(c.processes) + " processes");
        for (const char* output : {"report.txt", "kriged.txt", "out.kov", "errors.txt"})
            std::filesystem::remove(folder.file(output));
        // The test environment asks for no windows; this run gets a display it
        // may connect to as another user (-ac).
        const std::string command =
            "cd '" + folder.path().string() +
            "' && env -u KESTRO_HEADLESS -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u XAUTHORITY KESTRO_THREADS=8 " +
            kestro::files::testing::kUnderProcessLimit +
            " timeout 120 xvfb-run -a -s '-ac -screen 0 1024x600x24' prlimit --nproc=" + std::to_string(c.processes) +
            " setpriv --reuid=" + std::to_string(kLimitedUser) + " --regid=" + std::to_string(kLimitedUser) +
            " --clear-groups '" + kEngine.string() + "' control.txt < /dev/null > /dev/null 2> errors.txt";
        const int status = std::system(command.c_str());
        const std::string errors = readFile(folder.file("errors.txt"));
        ASSERT_TRUE(WIFEXITED(status)) << errors;
        ASSERT_EQ(WEXITSTATUS(status), 0) << errors;
        EXPECT_EQ(readFile(folder.file("kriged.txt")), kriged);
        EXPECT_EQ(errors.find("KestroEngine: the system starts too few threads for the window (a limit on "
                              "processes); the program runs without it") == std::string::npos,
                  c.windows)
            << errors;
        EXPECT_NE(readFile(folder.file("report.txt")).find(" threads asked for (the system would start no more: "),
                  std::string::npos);
    }
}

}  // namespace
