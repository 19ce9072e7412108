// The built gridfence on inputs that give no grid: vertices that are not
// finite, boundaries that enclose no area or no lattice node, files that are
// no text of lines, an unreadable boundary, and folders or named pipes given
// as inputs. Each stops with exit code 1 and a message that names the
// problem, leaves the earlier grid file as it was, and ends quickly in little
// memory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/testing/built_program.hpp"
#include "platform/files/testing/program_run.hpp"
#include "platform/files/testing/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using kestro::files::testing::TempFolder;

// KESTRO_BIN_DIR has to be a string literal from the build, because it is joined to "/gridfence"
// by literal concatenation.
const std::string kGridfence = KESTRO_BIN_DIR "/gridfence";
// Differs from any grid of the prepared square, whose first node at spacing 5 is (0, 10), so a
// rewritten file cannot pass for the earlier one.
const std::string kEarlierGrid = "1 2\n3 4\n";

// One row of the table. The test writes a valid set of files, then prepare spoils one of them, so
// the message can only come from that change.
struct Case {
    const char* name;
    std::function<void(const TempFolder&)> prepare;  // after gengrid (spacing 5) and a square boundary
    std::string message;                             // the whole line the run shows
    bool asNobody = false;                           // run as a user who may not read what root made unreadable
};

std::vector<Case> cases() {
    // The returned callable holds its own copy of the text. It runs after cases() has returned,
    // when a reference to a local would dangle; linkTo and replaceBy copy their arguments for the
    // same reason.
    const auto boundary = [](std::string text) {
        return [text](const TempFolder& folder) { folder.write("bound.txt", text); };
    };
    const auto linkTo = [](std::string name, std::string target) {
        return [name, target](const TempFolder& folder) {
            // create_symlink fails on a name that exists, so the valid file written before has to
            // go first.
            fs::remove(folder.file(name));
            fs::create_symlink(target, folder.file(name));
        };
    };
    // Puts something other than a regular file under an input's name; the old file is removed
    // first, since neither a folder nor a pipe can be created over it.
    const auto replaceBy = [](std::string name, std::function<void(const fs::path&)> make) {
        return [name, make](const TempFolder& folder) {
            fs::remove(folder.file(name));
            make(folder.file(name));
        };
    };
    const auto folderAt = [](const fs::path& path) { fs::create_directory(path); };
    // No process opens the other end, so a plain blocking open for reading would wait without end.
    // The timedOut check in the test catches a program that does this.
    const auto pipeAt = [](const fs::path& path) { ::mkfifo(path.c_str(), 0644); };
    const std::string notFinite = ": the vertex is not a pair of finite numbers; correct the boundary file";
    const std::string needs = "; a boundary needs at least 3 distinct vertices";
    // Some rows rest on numbers. 1E400 is beyond the largest double, about 1.8E308. In "two
    // distinct vertices" the third line repeats the first, so 2 count. In "no node inside" the box
    // runs from 1 to 3 both ways, so spacing 5 leaves one node, its top-left corner (1, 3), which
    // lies outside the diamond. /dev/zero never yields a line end, so only the limit on line
    // length stops the reading.
    return {
        {"a vertex of inf", boundary("0 0\n10 0\ninf 10\n0 10\n"),
         " Error, the boundary file bound.txt, line 3" + notFinite},
        {"a vertex of NaN", boundary("0 0\n10 NaN\n10 10\n"), " Error, the boundary file bound.txt, line 2" + notFinite},
        {"a vertex beyond 64 bits", boundary("0 0\n10 0\n10 1E400\n"),
         " Error, the boundary file bound.txt, line 3" + notFinite},
        {"two distinct vertices", boundary("0 0\n10 10\n0 0\n"),
         " Error, the boundary file bound.txt holds 2 distinct vertices" + needs},
        {"the boundary /dev/null", linkTo("bound.txt", "/dev/null"),
         " Error, the boundary file bound.txt holds no vertex" + needs},
        {"vertices on one line", boundary("0 0\n10 10\n20 20\n5 5\n"),
         " Error, the vertices of the boundary file bound.txt lie on one line, so the boundary encloses no area; "
         "correct the boundary file"},
        {"no node inside", boundary("2 1\n3 2\n2 3\n1 2\n"),
         " Error, no grid point lies inside the boundary at a spacing of 5; give a smaller grid spacing on line 1 "
         "of gengrid"},
        {"the boundary /dev/zero", linkTo("bound.txt", "/dev/zero"),
         " Error reading the boundary file bound.txt: line 1 is longer than 1048576 characters"},
        {"a boundary line of 2 MB", boundary("0 0\n" + std::string(2'000'000, '1') + "\n10 10\n"),
         " Error reading the boundary file bound.txt: line 2 is longer than 1048576 characters"},
        {"the boundary a folder", replaceBy("bound.txt", folderAt),
         " Error, the boundary file bound.txt is a folder, not a file; name the boundary file on line 3 of gengrid"},
        {"the boundary a named pipe", replaceBy("bound.txt", pipeAt),
         " Error, the boundary file bound.txt is a named pipe (FIFO), not a file; name the boundary file on line 3 "
         "of gengrid"},
        {"an unreadable boundary", [](const TempFolder& folder) { fs::permissions(folder.file("bound.txt"), fs::perms::none); },
         " Error reading the boundary file bound.txt: it cannot be opened: Permission denied", true},
        {"gengrid a folder", replaceBy("gengrid", folderAt),
         " Error, gengrid in this folder is a folder, not a file; remove it"},
        {"gengrid a named pipe", replaceBy("gengrid", pipeAt),
         " Error, gengrid in this folder is a named pipe (FIFO), not a file; remove it"},
        {"gengrid /dev/zero", linkTo("gengrid", "/dev/zero"),
         " Error reading file gengrid: line 1 is longer than 1048576 characters"},
    };
}

class GridfenceRefusesInput : public ::testing::Test {
protected:
    void SetUp() override {
        // GoogleTest leaves out the test body when SetUp has recorded a fatal failure or a skip;
        // the return by itself ends only SetUp.
        if (!kestro::files::testing::builtProgramPresent(kGridfence)) return;
    }
};

TEST_F(GridfenceRefusesInput, EachCaseEndsWithItsMessageAndKeepsTheEarlierGrid) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // Root may read a file whatever its permission bits, so only a run started by root has to
        // change user. For an ordinary user the missing permissions already block the owner.
        const bool otherUser = c.asNobody && ::geteuid() == 0;
        // A new folder for each case, so that no link, pipe or permission carries over to the
        // next.
        TempFolder folder;
        folder.write("gengrid", "5\ngrid.txt\nbound.txt\n");
        folder.write("bound.txt", "0 0\n10 0\n10 10\n0 10\n");
        folder.write("grid.txt", kEarlierGrid);
        c.prepare(folder);
        // The other user must reach the folder and may write the grid there.
        if (otherUser) fs::permissions(folder.path(), fs::perms::all);
        // Taken after prepare, so the link, folder or pipe belongs to the expected state, and a
        // temporary file left by the run shows as a difference.
        const std::vector<std::string> entries = folder.entries();
        const kestro::files::testing::ProgramEnd run = kestro::files::testing::runProgramIn(
            kGridfence, folder.path(), {.errorsInOutput = true, .asNobody = otherUser});
        // Comes first because the exit code and output of a run that was cut off prove little. As
        // an ASSERT it also ends the loop, so later cases do not run after a timeout.
        ASSERT_FALSE(run.timedOut) << run.output;
        EXPECT_EQ(run.exitCode, 1) << run.output;
        // The prompt joined to the message pins the line's end: extra words after the message, or
        // another line before the prompt, make the search fail.
        EXPECT_NE(run.output.find(c.message + "\nPress Enter to continue."), std::string::npos) << run.output;
        EXPECT_EQ(folder.read("grid.txt"), kEarlierGrid);
        EXPECT_EQ(folder.entries(), entries);
        if (kestro::files::testing::kMemoryIsMeasured) {
            // The limit is 102400 kilobytes. A program that collected the endless line of
            // /dev/zero would pass it, while one that stops after 1048576 characters stays far
            // below.
            EXPECT_LT(run.peakKilobytes, 100 * 1024);
        }
    }
}

}  // namespace
