// The built program run in a scratch folder with its standard input closed:
// the grid file, what it writes on the console and its exit code.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "auxiliary/gridfence/testing/grid_files.hpp"
#include "platform/files/testing/folder_snapshot.hpp"
#include "platform/files/testing/non_regular_files.hpp"
#include "platform/files/testing/temp_folder.hpp"

namespace {

using kestro::gridfence::testing::Node;
using kestro::files::testing::TempFolder;

// What one run left behind. The -1 stands until a normal end overwrites it, so a run killed by a
// signal matches neither 0 nor 1, the codes the tests expect. The output is what the program sent
// to standard output; standard error is not captured.
struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

// Forks a child whose standard output is a pipe and whose standard input is closed, reads the pipe
// until it ends, and only then collects the exit status. Waiting first could hang: a child that
// fills the pipe blocks in its write until someone reads. There is no time limit, so a program
// that never ended would stall the test here.
ProgramRun runProgram(const std::filesystem::path& folder) {
    ProgramRun result;
    // The child changes folder before it starts the program, so KESTRO_BIN_DIR has to be an
    // absolute path; a relative one would be looked up from the scratch folder.
    const std::string program = KESTRO_BIN_DIR "/gridfence";
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return result;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::close(pipeEnds[1]);
        ::close(STDIN_FILENO);
        // The codes 126 and 127 mark a failed folder change and a failed start, apart from the 0
        // and 1 expected of gridfence itself. _exit is used because exit would run the test
        // process's exit handlers and flush its copied buffers a second time.
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        ::execl(program.c_str(), "gridfence", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    char buffer[4096];
    // The read returns 0 only once no process holds a write end, which is why the parent closes
    // its own copy before this loop. With that copy open, the loop would wait forever after the
    // child had ended.
    for (;;) {
        const ssize_t count = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (count <= 0) break;
        // Appends by count because read adds no terminating zero and may return less than a full
        // buffer.
        result.output.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

// Boundary text of an axis-parallel square with one corner at the origin, one vertex a line,
// counterclockwise: square(10) gives "0 0", "10 0", "10 10" and "0 10".
std::string square(int side) {
    return "0 0\n" + std::to_string(side) + " 0\n" + std::to_string(side) + " " + std::to_string(side) + "\n0 " +
           std::to_string(side) + "\n";
}

// A side of 10 at spacing 5 has nodes at 0, 5 and 10 in each direction, hence nine. The expected
// list also fixes two rules: nodes on the boundary count as inside, and rows run from the highest
// y down, with x rising within a row.
TEST(GridfenceProgram, WritesTheGridAndEndsByItself) {
    TempFolder folder;
    folder.write("gengrid", "5\r\ngrid.txt\r\nbound.txt\r\n");
    folder.write("bound.txt", square(10));
    const ProgramRun run = runProgram(folder.path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    bool wellFormed = false;
    EXPECT_EQ(kestro::gridfence::testing::parseGrid(folder.read("grid.txt"), wellFormed),
              (std::vector<Node>{{0, 10}, {5, 10}, {10, 10}, {0, 5}, {5, 5}, {10, 5}, {0, 0}, {5, 0}, {10, 0}}));
    EXPECT_TRUE(wellFormed);
    // Starting rfind at position 0 lets it match only there, so this tests how the output begins,
    // not merely that the text occurs.
    EXPECT_EQ(run.output.rfind(" Generating grid\n", 0), 0u) << run.output;
    // One of the three rows is 33 %.
    EXPECT_NE(run.output.find("+  33 %"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("+ 100 %\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Error"), std::string::npos) << run.output;
}

// Each case starts with an earlier grid file, which has to survive the failure unchanged. The
// closed standard input lets the run end although it asks for Enter.
TEST(GridfenceProgram, FailuresPauseThenEndWithNonZeroCode) {
    struct Case {
        std::string name;
        std::string gengrid;
        std::string boundary;
        std::string message;
    };
    // An empty gengrid or boundary means that the file is not created at all, not that it is
    // created empty. The long names add up as 197 + 4 = 201 and 9 + 213 = 222 characters, the
    // first being just one past the limit of 200.
    const std::vector<Case> cases{
        {"no gengrid", "", square(10), " Error cannot find file ..gengrid\n"},
        {"no boundary file", "5\ngrid.txt\nbound.txt\n", "", " Error cannot find boundary file ..bound.txt"},
        {"3001 vertices", "5\ngrid.txt\nbound.txt\n", kestro::gridfence::testing::circleBoundary(3001),
         " Error, boundary should be < 3000 points\n"},
        {"spacing zero", "0\ngrid.txt\nbound.txt\n", square(10),
         " Error, the grid spacing in gengrid should be a positive number\n"},
        // Names past the limit are refused, never cut to another file's name.
        {"grid file name of 201 characters", "5\n" + std::string(197, 'g') + ".txt\nbound.txt\n", square(10),
         " Error, the grid file name on line 2 of gengrid has 201 characters, more than the 200 a name may have; "
         "choose a shorter name or a folder nearer the top\n"},
        {"boundary file name of 222 characters", "5\ngrid.txt\nbound.txt" + std::string(213, 'b') + "\n", square(10),
         " Error, the boundary file name on line 3 of gengrid has 222 characters, more than the 200 a name may "
         "have; choose a shorter name or a folder nearer the top\n"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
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

// The accepted side of the length limit: 196 characters plus ".txt" make exactly 200. Reading the
// grid back under the full name shows that it was not shortened on the way.
TEST(GridfenceProgram, NamesOfTwoHundredCharactersAreUsedWhole) {
    TempFolder folder;
    const std::string grid = std::string(196, 'g') + ".txt";
    const std::string boundary = std::string(196, 'b') + ".txt";
    folder.write("gengrid", "5\n" + grid + "\n" + boundary + "\n");
    folder.write(boundary, square(10));
    const ProgramRun run = runProgram(folder.path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    bool wellFormed = false;
    EXPECT_EQ(kestro::gridfence::testing::parseGrid(folder.read(grid), wellFormed).size(), 9u);
    EXPECT_TRUE(wellFormed);
}

// The grid file is compared with the inputs by which file it reaches, not by spelling: a detour
// through a subfolder, an absolute path, a symbolic link and a hard link are all recognised. The
// message still quotes the name as gengrid gives it.
TEST(GridfenceProgram, AGridFileThatIsAnInputOrNoFileStopsWithEveryFileKept) {
    namespace fs = std::filesystem;
    const std::string advice = "; name another grid file on line 2 of gengrid\n";
    struct Case {
        std::string name;
        std::string gridFile;  // line 2 of gengrid
        std::function<void(const TempFolder&)> prepare;
        std::string message;
    };
    // A do-nothing function rather than an empty std::function, since calling an empty one throws
    // std::bad_function_call.
    const auto nothing = [](const TempFolder&) {};
    const std::vector<Case> cases{
        {"the request file", "gengrid", nothing, " Error, the grid file gengrid is the request file gengrid" + advice},
        {"the request file by another path", "sub/../gengrid",
         [](const TempFolder& f) { fs::create_directory(f.file("sub")); },
         " Error, the grid file sub/../gengrid is the request file gengrid" + advice},
        {"the boundary file", "bound.txt", nothing,
         " Error, the grid file bound.txt is the boundary file bound.txt" + advice},
        {"the boundary file by an absolute name", "", nothing, ""},  // filled in below
        {"a link to the boundary file", "link.txt",
         [](const TempFolder& f) { fs::create_symlink("bound.txt", f.file("link.txt")); },
         " Error, the grid file link.txt is the boundary file bound.txt" + advice},
        {"a hard link of the boundary file", "copy.txt",
         [](const TempFolder& f) { fs::create_hard_link(f.file("bound.txt"), f.file("copy.txt")); },
         " Error, the grid file copy.txt is the boundary file bound.txt" + advice},
        {"a folder", "results",
         [](const TempFolder& f) {
             // The file inside makes the folder's contents part of the comparison before and after
             // the run.
             fs::create_directory(f.file("results"));
             f.write("results/keep.txt", "kept\n");
         },
         " Error, the grid file results is a folder, not a file" + advice},
        {"a link loop", "loop",
         [](const TempFolder& f) {
             // Two links that name each other, so following either never reaches a file.
             fs::create_symlink("loop-b", f.file("loop"));
             fs::create_symlink("loop", f.file("loop-b"));
         },
         " Error, the grid file loop is a loop of symbolic links, not a file" + advice},
    };
    // Taken by value because the case with the absolute name is completed inside the loop, while
    // the list is const.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        // The absolute path is known only once this round's scratch folder exists, so an empty
        // gridFile marks the case to fill in here.
        if (c.gridFile.empty()) {
            c.gridFile = (folder.file("bound.txt")).string();
            c.message = " Error, the grid file " + c.gridFile + " is the boundary file bound.txt" + advice;
        }
        folder.write("gengrid", "5\n" + c.gridFile + "\nbound.txt\n");
        folder.write("bound.txt", square(10));
        // Runs after bound.txt is written, as a hard link needs an existing file to point to.
        c.prepare(folder);
        // Two snapshots complement each other: this one compares the contents of regular files,
        // the list of entries also notices an added or missing link or folder.
        const auto before = kestro::files::testing::regularFilesBelow(folder.path());
        const std::vector<std::string> entries = folder.entries();
        const ProgramRun run = runProgram(folder.path());
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("Press Enter"), std::string::npos) << run.output;
        // The refusal has to come before any grid is generated.
        EXPECT_EQ(run.output.find("Generating grid"), std::string::npos) << run.output;
        EXPECT_EQ(kestro::files::testing::regularFilesBelow(folder.path()), before);
        EXPECT_EQ(folder.entries(), entries);
    }
}

// Tried directly and through a symbolic link; in both rounds the message has to quote the name
// from gengrid, not the link's target. Pipe and link must both remain what they were, with no
// further entry beside them.
TEST(GridfenceProgram, ANamedPipeAtTheGridFilesNameIsLeftAlone) {
    for (const std::string name : {"pipe", "pipe-link"}) {
        SCOPED_TRACE(name);
        TempFolder folder;
        folder.write("gengrid", "5\n" + name + "\nbound.txt\n");
        folder.write("bound.txt", square(10));
        kestro::files::testing::FifoWithReader fifo(folder.file("pipe"));
        ASSERT_TRUE(fifo.made());
        std::filesystem::create_symlink("pipe", folder.file("pipe-link"));
        const ProgramRun run = runProgram(folder.path());
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(" Error, the grid file " + name +
                                  " is a named pipe (FIFO), not a file; name another grid file on line 2 of "
                                  "gengrid\n"),
                  std::string::npos)
            << run.output;
        EXPECT_TRUE(kestro::files::testing::isFifo(folder.file("pipe")));
        EXPECT_TRUE(kestro::files::testing::isSymlink(folder.file("pipe-link")));
        EXPECT_EQ(folder.entries(), (std::vector<std::string>{"bound.txt", "gengrid", "pipe", "pipe-link"}));
    }
}

// The new grid goes to the file the link points to and the link itself stays; renaming a finished
// file onto grid.txt would have replaced the link and left the stale grid behind it. Spacing 10 on
// a side of 10 gives just the four corners.
TEST(GridfenceProgram, ALinkedGridFileIsReplacedThroughItsLink) {
    TempFolder folder;
    std::filesystem::create_directory(folder.file("grids"));
    folder.write("grids/field.txt", "stale 1 2\n");
    std::filesystem::create_symlink("grids/field.txt", folder.file("grid.txt"));
    folder.write("gengrid", "10\ngrid.txt\nbound.txt\n");
    folder.write("bound.txt", square(10));
    const ProgramRun run = runProgram(folder.path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(kestro::files::testing::isSymlink(folder.file("grid.txt")));
    bool wellFormed = false;
    EXPECT_EQ(kestro::gridfence::testing::parseGrid(folder.read("grids/field.txt"), wellFormed),
              (std::vector<Node>{{0, 10}, {10, 10}, {0, 0}, {10, 0}}));
    EXPECT_TRUE(wellFormed);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"bound.txt", "gengrid", "grid.txt", "grids"}));
}

// Uses device nodes made in the scratch folder, so a program that wrongly replaced one would not
// harm the system's own. The null device accepts every write, while the full device fails each
// with "No space left on device", which covers both a successful and a failed write.
TEST(GridfenceProgram, ADeviceIsWrittenInPlaceNeverReplaced) {
    TempFolder folder;
    if (!kestro::files::testing::makeDeviceNode(folder.file("null"), kestro::files::testing::DeviceNode::Null) ||
        !kestro::files::testing::makeDeviceNode(folder.file("full"), kestro::files::testing::DeviceNode::Full))
        GTEST_SKIP() << "cannot make device nodes here";
    folder.write("bound.txt", square(10));
    struct Case {
        const char* device;
        int exitCode;
        const char* message;
    };
    for (const Case& c : {Case{"null", 0, " Generating grid\n"},
                          Case{"full", 1, " Error, cannot write the grid file full: No space left on device; check the free space of its folder\n"}}) {
        SCOPED_TRACE(c.device);
        folder.write("gengrid", std::string("5\n") + c.device + "\nbound.txt\n");
        const ProgramRun run = runProgram(folder.path());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // A regular file renamed over the node would fail here, even if the exit code and the
        // message were right.
        EXPECT_TRUE(kestro::files::testing::isCharacterDevice(folder.file(c.device)));
    }
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"bound.txt", "full", "gengrid", "null"}));
}

}  // namespace
