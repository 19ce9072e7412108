// Every program that waits on standard input (the engine's control-file
// prompt and its closing question, pairstat's and gridfence's pause after a
// failure) reads it a line at a time, never past the readers' limit of
// 1,048,576 characters: with /dev/zero as input, which has no line end, each
// ends soon and holds little memory, as the same run with no input does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/testing/run_fixture.hpp"
#include "platform/files/testing/built_program.hpp"
#include "platform/files/testing/program_run.hpp"

namespace {

using kestro::files::testing::ProgramEnd;
using kestro::files::testing::ProgramOptions;

// The most a program may hold while it reads such input: ten times the line
// limit, far below the memory the whole input would take.
constexpr long kMostKilobytes = 100 * 1024;
// Its address space is limited too, so that a program that reads on does not
// take the machine's memory before the test sees it; the window run time
// maps far more than it uses (fonts, Qt's libraries).
constexpr long kAddressSpace = 1536L * 1024 * 1024;

class StandardInput : public kestro::engine::testing::RunFixture {};

TEST_F(StandardInput, InputWithoutLineEndsEndsEveryProgramSoonInLittleMemory) {
    const std::string takenAsEnd =
        "Standard input: line 1 is longer than 1048576 characters; taken as the end of input\n";
    struct Case {
        const char* name;
        const char* program;
        std::vector<std::string> arguments;
        const char* folder;  // where it runs: "" the run's folder, else an empty one
        int exitCode;
        std::string output;  // in what it prints
    };
    const Case cases[] = {
        {"engine, control-file prompt", "KestroEngine", {}, "", 1,
         " Please enter the name of a control file\n" + takenAsEnd},
        // Started as the front end starts it, the engine asks before it closes.
        {"engine, closing question", "KestroEngine", {"kestro.ini"}, "", 0, "Exit Window? (y/n)\n" + takenAsEnd},
        {"pairstat, pause", "pairstat", {}, "empty", 1, " Press Enter to continue.\n" + takenAsEnd},
        {"gridfence, pause", "gridfence", {}, "empty", 1, "Press Enter to continue.\n"},
    };
    writeControl();
    kestro::engine::testing::writeFile(folder.file("kestro.ini"), "control.txt\r\n");
    std::filesystem::create_directory(folder.file("empty"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path program = std::filesystem::path(KESTRO_BIN_DIR) / c.program;
        if (!kestro::files::testing::builtProgramPresent(program)) continue;
        ProgramOptions options;
        options.arguments = c.arguments;
        options.environment = {"KESTRO_HEADLESS=1"};
        options.standardInput = "/dev/zero";
        options.timeout = std::chrono::seconds(60);
        if (kestro::files::testing::kMemoryIsMeasured) options.addressSpaceLimit = kAddressSpace;
        const ProgramEnd end = kestro::files::testing::runProgramIn(program, folder.file(c.folder), options);
        ASSERT_FALSE(end.timedOut) << end.output;
        EXPECT_EQ(end.exitCode, c.exitCode) << end.output << end.errors;
        EXPECT_NE(end.output.find(c.output), std::string::npos) << end.output;
        if (kestro::files::testing::kMemoryIsMeasured) {
            EXPECT_LT(end.peakKilobytes, kMostKilobytes);
        }
    }
}

}  // namespace
