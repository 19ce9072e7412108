// The built program run in a scratch folder with its standard input closed:
// the grid file, what it writes on the console and its exit code.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "test_support.hpp"

namespace {

using gridfence_test::Node;
using gridfence_test::ScratchFolder;

struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

ProgramRun runProgram(const std::filesystem::path& folder) {
    ProgramRun result;
    const std::string program = KESTRO_BIN_DIR "/gridfence";
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return result;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::close(pipeEnds[1]);
        ::close(STDIN_FILENO);
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        ::execl(program.c_str(), "gridfence", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (count <= 0) break;
        result.output.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

std::string square(int side) {
    return "0 0\n" + std::to_string(side) + " 0\n" + std::to_string(side) + " " + std::to_string(side) + "\n0 " +
           std::to_string(side) + "\n";
}

TEST(GridfenceProgram, WritesTheGridAndEndsByItself) {
    ScratchFolder folder;
    folder.write("gengrid", "5\r\ngrid.txt\r\nbound.txt\r\n");
    folder.write("bound.txt", square(10));
    const ProgramRun run = runProgram(folder.path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    bool wellFormed = false;
    EXPECT_EQ(gridfence_test::parseGrid(folder.read("grid.txt"), wellFormed),
              (std::vector<Node>{{0, 10}, {5, 10}, {10, 10}, {0, 5}, {5, 5}, {10, 5}, {0, 0}, {5, 0}, {10, 0}}));
    EXPECT_TRUE(wellFormed);
    EXPECT_EQ(run.output.rfind(" Generating grid\n", 0), 0u) << run.output;
    EXPECT_NE(run.output.find("+  33 %"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("+ 100 %\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Error"), std::string::npos) << run.output;
}

TEST(GridfenceProgram, FailuresPauseThenEndWithNonZeroCode) {
    struct Case {
        std::string name;
        std::string gengrid;
        std::string boundary;
        std::string message;
    };
    const std::vector<Case> cases{
        {"no gengrid", "", square(10), " Error cannot find file ..gengrid\n"},
        {"no boundary file", "5\ngrid.txt\nbound.txt\n", "", " Error cannot find boundary file ..bound.txt"},
        {"3001 vertices", "5\ngrid.txt\nbound.txt\n", gridfence_test::circleBoundary(3001),
         " Error, boundary should be < 3000 points\n"},
        {"spacing zero", "0\ngrid.txt\nbound.txt\n", square(10),
         " Error, the grid spacing in gengrid should be a positive number\n"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        folder.write("grid.txt", "1 2\n");
        if (!c.gengrid.empty()) folder.write("gengrid", c.gengrid);
        if (!c.boundary.empty()) folder.write("bound.txt", c.boundary);
        const ProgramRun run = runProgram(folder.path());
        EXPECT_EQ(run.exitCode, 1) << c.name << '\n' << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.name << '\n' << run.output;
        EXPECT_NE(run.output.find("Press Enter"), std::string::npos) << c.name << '\n' << run.output;
        EXPECT_EQ(folder.read("grid.txt"), "1 2\n") << c.name;
    }
}

}  // namespace
