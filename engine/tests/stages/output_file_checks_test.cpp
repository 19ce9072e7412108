// Before any output is opened the run stops when a file it writes is a file
// it reads (the control file, the pointer file, the data, the grid file,
// "model.kpx") or another file it writes, under any name that leads there;
// and when a folder, a named pipe or a link loop stands at an output's name.
// Every input keeps its bytes and no output is created.
#include <gtest/gtest.h>

#include <functional>

#include "engine/testing/run_fixture.hpp"
#include "platform/files/testing/folder_snapshot.hpp"
#include "platform/files/testing/non_regular_files.hpp"

using kestro::engine::testing::readFile;
using kestro::engine::testing::RunFixture;
using kestro::engine::testing::writeFile;

namespace {

namespace fs = std::filesystem;

using KeyChanges = std::vector<std::pair<std::string, std::string>>;

// prepareRun sets up the folder for one case and expectStopKeepingEveryFile runs the engine on it,
// so one test can loop over many cases within a single fixture and folder.
class OutputFileChecks : public RunFixture {
protected:
    // An empty folder, current again (a run changes to OUTDIR), with the
    // small data file and a control file with `changes`.
    void prepareRun(const KeyChanges& changes) {
        // Leaving OUTDIR comes first: a case may have made the output folder inside this one, and
        // the loop below deletes it.
        fs::current_path(folder.path());
        // remove_all deletes a symbolic link itself and not what it points to, so links left by an
        // earlier case go without touching their targets.
        for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove_all(entry.path());
        writeFile(folder.file("data.txt"), kestro::engine::testing::kSmallData);
        // Starting again from the keys as the fixture set them keeps one case's changes out of the
        // next.
        keys = m_initialKeys;
        for (const auto& [key, value] : changes) set(key, value);
        writeControl();
    }

    // Runs the engine, which must stop with `message` as a line of its text
    // window, having created and changed no regular file.
    void expectStopKeepingEveryFile(const std::vector<std::string>& arguments, const std::string& message) {
        // The snapshot is taken after the case's files are in place and compared after the run, so
        // a changed input and a newly created output both show up as a difference. It holds
        // regular files alone; links, pipes and folders need a check of their own.
        const auto before = kestro::files::testing::regularFilesBelow(folder.path());
        kestro::ui::testing::FakeSession stopped;
        EXPECT_EQ(kestro::engine::runEngine(stopped, arguments, kestro::engine::testing::fixedClock()),
                  kestro::engine::kStopExitCode);
        EXPECT_TRUE(stopped.hasLine(message)) << kestro::engine::testing::lastLine(stopped.text.lines);
        EXPECT_FALSE(stopped.exitQuestion.has_value());
        EXPECT_EQ(kestro::files::testing::regularFilesBelow(folder.path()), before);
    }

private:
    // The base class is constructed before this member, so the copy holds RunFixture's starting
    // keys; each test has its own fixture object and so its own copy.
    const decltype(keys) m_initialKeys = keys;
};

struct ClashCase {
    const char* name;
    KeyChanges keys;
    // Files, links and special files made after the control file is written.
    std::function<void(const kestro::files::testing::TempFolder&)> prepare;
    std::vector<std::string> arguments;
    std::string message;  // the whole line in the text window
};

TEST_F(OutputFileChecks, ClashesStopBeforeAnyOutputAndKeepEveryInput) {
    using Folder = kestro::files::testing::TempFolder;
    // Cases without extra files need a callable that does nothing, because calling an empty
    // std::function throws.
    const auto nothing = [](const Folder&) {};
    // The messages come in three forms. An output whose key gives the very name of the other file
    // "names" it; one that gets there by another path, a hard link or a symbolic link "is the same
    // file as" it, with the name as typed in parentheses. When an input is called out.kov the
    // advice is to rename the input, since the run uses that name for its summary file.
    const std::vector<ClashCase> cases = {
        {"kriged output over the control file", {{"outfil", "'control.txt'"}}, nothing, {"control.txt"},
         " ERROR - OUTFIL names the control file control.txt; choose another kriged output file name"},
        {"report over the control file, seen from another output folder",
         {{"outdir", "'out'"}, {"repfil", "'../control.txt'"}, {"datfil", "'../data.txt'"}},
         [](const Folder& f) { fs::create_directory(f.file("out")); }, {"control.txt"},
         " ERROR - REPFIL (../control.txt) is the same file as the control file control.txt; choose "
         "another report file name"},
        {"report as a hard link of the control file", {{"repfil", "'copy.txt'"}},
         [](const Folder& f) { fs::create_hard_link(f.file("control.txt"), f.file("copy.txt")); },
         {"control.txt"},
         " ERROR - REPFIL (copy.txt) is the same file as the control file control.txt; choose another "
         "report file name"},
        {"report over the pointer file", {{"repfil", "'kestro.ini'"}},
         [](const Folder& f) { writeFile(f.file("kestro.ini"), "control.txt\r\n"); }, {"kestro.ini"},
         " ERROR - REPFIL names the pointer file kestro.ini; choose another report file name"},
        {"control file named out.kov", {},
         [](const Folder& f) { fs::rename(f.file("control.txt"), f.file("out.kov")); }, {"out.kov"},
         " ERROR - the control file out.kov is the summary file out.kov, which the run writes in the "
         "output directory; give the control file another name"},
        {"data file named out.kov", {{"datfil", "'out.kov'"}},
         [](const Folder& f) { fs::rename(f.file("data.txt"), f.file("out.kov")); }, {"control.txt"},
         " ERROR - the data file out.kov (DATFIL) is the summary file out.kov, which the run writes in "
         "the output directory; give the data file another name"},
        {"data file under the default parameter file's name", {{"parfil", "''"}, {"datfil", "'parameter.txt'"}},
         [](const Folder& f) { fs::rename(f.file("data.txt"), f.file("parameter.txt")); }, {"control.txt"},
         " ERROR - PARFIL names the data file parameter.txt (DATFIL); choose another parameter file name"},
        {"grid file named out.kov", {{"igrids", "1"}, {"gridfile", "'out.kov'"}},
         [](const Folder& f) { writeFile(f.file("out.kov"), "1 1\n5 5\n"); }, {"control.txt"},
         " ERROR - the grid file out.kov (GRIDFILE) is the summary file out.kov, which the run writes in "
         "the output directory; give the grid file another name"},
        {"kriged output over the grid file", {{"igrids", "1"}, {"gridfile", "'grid.txt'"}, {"outfil", "'grid.txt'"}},
         [](const Folder& f) { writeFile(f.file("grid.txt"), "1 1\n5 5\n"); }, {"control.txt"},
         " ERROR - OUTFIL names the grid file grid.txt (GRIDFILE); choose another kriged output file name"},
        {"report over the model description", {{"repfil", "'model.kpx'"}},
         [](const Folder& f) { writeFile(f.file("model.kpx"), "SPHERICAL\n gamma\n#\n"); }, {"control.txt"},
         " ERROR - REPFIL names the model description file model.kpx; choose another report file name"},
        {"kriged output through a link to the data", {{"outfil", "'link.txt'"}},
         [](const Folder& f) { fs::create_symlink("data.txt", f.file("link.txt")); }, {"control.txt"},
         " ERROR - OUTFIL (link.txt) is the same file as the data file data.txt (DATFIL); choose another "
         "kriged output file name"},
        {"kriged output named out.kov", {{"outfil", "'out.kov'"}}, nothing, {"control.txt"},
         " ERROR - OUTFIL names the summary file out.kov; choose another kriged output file name"},
    };
    for (const ClashCase& c : cases) {
        SCOPED_TRACE(c.name);
        prepareRun(c.keys);
        // Has to follow prepareRun, which empties the folder and writes control.txt and data.txt;
        // some cases rename one of these or link to it.
        c.prepare(folder);
        expectStopKeepingEveryFile(c.arguments, c.message);
    }
}

TEST_F(OutputFileChecks, SpecialFilesAtAnOutputsNameStopTheRunUntouched) {
    struct Case {
        const char* name;
        KeyChanges keys;
        std::string special;  // made as a FIFO, a folder or a link loop
        enum { Fifo, Folder, Loop } kind;
        std::string message;
    };
    const Case cases[] = {
        {"out.kov is a named pipe", {}, "out.kov", Case::Fifo,
         " ERROR - out.kov in the output directory is a named pipe (FIFO), not a file; remove it or choose "
         "another OUTDIR"},
        {"out.kov is a folder", {}, "out.kov", Case::Folder,
         " ERROR - out.kov in the output directory is a folder, not a file; remove it or choose another OUTDIR"},
        {"out.kov is a loop of links", {}, "out.kov", Case::Loop,
         " ERROR - out.kov in the output directory is a loop of symbolic links, not a file; remove it or "
         "choose another OUTDIR"},
        {"the report is a named pipe", {{"repfil", "'pipe'"}}, "pipe", Case::Fifo,
         " ERROR - REPFIL names pipe, which is a named pipe (FIFO), not a file; choose another report file "
         "name"},
        {"the kriged output is a folder", {{"outfil", "'results'"}}, "results", Case::Folder,
         " ERROR - OUTFIL names results, which is a folder, not a file; choose another kriged output file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepareRun(c.keys);
        const fs::path special = folder.file(c.special);
        // Declared outside the branch so that the pipe object lasts through the run and the check
        // after it. Opening a pipe for writing can wait until a reader exists, which would hang
        // the test.
        std::unique_ptr<kestro::files::testing::FifoWithReader> fifo;
        if (c.kind == Case::Fifo) {
            fifo = std::make_unique<kestro::files::testing::FifoWithReader>(special);
            ASSERT_TRUE(fifo->made());
        } else if (c.kind == Case::Folder) {
            fs::create_directory(special);
            // A file inside the folder puts it into the snapshot, so a run that emptied the folder
            // or replaced it would be noticed.
            writeFile((special / "keep.txt").string(), "kept\n");
        } else {
            // Two links point at each other, for example out.kov to out.kov-loop and back, so
            // following them never reaches a file. A link can be made before its target exists.
            fs::create_symlink(c.special + "-loop", special);
            fs::create_symlink(c.special, folder.file(c.special + "-loop"));
        }
        expectStopKeepingEveryFile({"control.txt"}, c.message);
        const bool kept = c.kind == Case::Fifo     ? kestro::files::testing::isFifo(special)
                          : c.kind == Case::Folder ? fs::is_directory(special)
                                                   : kestro::files::testing::isSymlink(special);
        EXPECT_TRUE(kept);
    }
}

TEST_F(OutputFileChecks, LinksAreFollowedAndKept) {
    // The folder has to exist before the run: the link for kriged.txt leads to a file that is
    // still missing, and opening it creates the file but not its parent.
    fs::create_directory(folder.file("summaries"));
    // Old content stands in the summary's real file, so the find below shows that the run wrote
    // through the link.
    writeFile(folder.file("summaries/run.kov"), "earlier\n");
    // A relative target is resolved from the folder that holds the link, not from the current one,
    // so it stays valid whatever OUTDIR the run changes to.
    fs::create_symlink("summaries/run.kov", folder.file("out.kov"));
    // A link to a file not yet there creates that file.
    fs::create_symlink("summaries/kriged.txt", folder.file("kriged.txt"));
    writeControl();
    ASSERT_EQ(run(), 0);
    // Writing a new file and renaming it over out.kov would replace the link; it must still be a
    // link.
    EXPECT_TRUE(kestro::files::testing::isSymlink(folder.file("out.kov")));
    EXPECT_TRUE(kestro::files::testing::isSymlink(folder.file("kriged.txt")));
    const std::string summary = readFile(folder.file("summaries/run.kov"));
    EXPECT_NE(summary.find(" kriged.txt"), std::string::npos) << summary;
    // rfind with position 0 tests the beginning of the text alone, so the kriged file has to start
    // with its header.
    EXPECT_EQ(readFile(folder.file("summaries/kriged.txt")).rfind("     No", 0), 0u);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.file("summaries")))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, hence the sort. The exact list also shows that no helper
    // file was left beside the two outputs.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"kriged.txt", "run.kov"}));
}

TEST_F(OutputFileChecks, CharacterDevicesAreWrittenInPlace) {
    // Making a device node usually needs extra rights, so the test is skipped where that fails.
    if (!kestro::files::testing::makeDeviceNode(folder.file("null"), kestro::files::testing::DeviceNode::Null))
        GTEST_SKIP() << "cannot make device nodes here";
    fs::create_symlink("null", folder.file("out.kov"));
    // Two outputs may share a device: no bytes of either can be lost there.
    set("repfil", "'null'");
    set("outfil", "'null'");
    writeControl();
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(kestro::files::testing::isCharacterDevice(folder.file("null")));
    EXPECT_TRUE(kestro::files::testing::isSymlink(folder.file("out.kov")));
}

// ---------------------------------------------------------------------------
// A regular grid with more points than the kriged output can number stops
// the run before the first point is kriged.

TEST_F(OutputFileChecks, RunawayGridsStopWithDstincAndTheRectangle) {
    // A 5 x 5 square of points 250 apart, from 0 to 1000 on both axes; the third case, which sets
    // no limits, gets its rectangle from these.
    std::string square = "x y value\n";
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j)
            square += std::to_string(i * 250) + " " + std::to_string(j * 250) + " " + std::to_string(i + j) + "\n";
    struct Case {
        const char* name;
        KeyChanges keys;
        std::string message;
    };
    const std::string advice =
        "; choose a larger DSTINC or a smaller rectangle (JSETINT, XLINT, XHINT, YLINT, YHINT)";
    // Columns and rows are span / DSTINC + 1: 10 / 1 + 1 = 11 rows in the first case, 1000 / 0.01
    // + 1 = 100001 in the third, whose 100001 * 100001 = 10000200001 points pass the limit of
    // 9999999999 by a narrow margin. In the last case the span of 6e38 is beyond the largest
    // 32-bit real, about 3.4e38, so no count can be given.
    const Case cases[] = {
        {"huge upper limit",
         {{"jsetint", "1"}, {"xlint", "0"}, {"xhint", "1E30"}, {"ylint", "0"}, {"yhint", "10"}, {"dstinc", "1"}},
         " ERROR - DSTINC = 1 over the interpolation rectangle X 0 to 1e+30, Y 0 to 10 gives 1e+30 columns x "
         "11 rows = 1.1e+31 prediction points, more than the kriged output can number (9999999999)" + advice},
        {"tiny spacing",
         {{"jsetint", "1"}, {"xlint", "0"}, {"xhint", "10"}, {"ylint", "0"}, {"yhint", "10"}, {"dstinc", "1E-30"}},
         " ERROR - DSTINC = 1e-30 over the interpolation rectangle X 0 to 10, Y 0 to 10 gives 1e+31 columns x "
         "1e+31 rows = 1e+62 prediction points, more than the kriged output can number (9999999999)" + advice},
        {"centimetres over the data's kilometre square", {{"dstinc", "0.01"}},
         " ERROR - DSTINC = 0.01 over the interpolation rectangle X 0 to 1000, Y 0 to 1000 gives 100001 "
         "columns x 100001 rows = 10000200001 prediction points, more than the kriged output can number "
         "(9999999999)" + advice},
        {"a span beyond 32-bit reals",
         {{"jsetint", "1"}, {"xlint", "-3E38"}, {"xhint", "3E38"}, {"ylint", "0"}, {"yhint", "10"}},
         " ERROR - DSTINC = 2 over the interpolation rectangle X -3e+38 to 3e+38, Y 0 to 10 gives no finite "
         "number of grid columns and rows" + advice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepareRun(c.keys);
        // Replaces the small data that prepareRun has just written, so it has to come after it.
        writeFile(folder.file("data.txt"), square);
        const std::string control = readFile(folder.file("control.txt"));

        // expectStopKeepingEveryFile does not fit here, because this stop comes after the kriged
        // output and the report have been opened, and both files exist afterwards.
        kestro::ui::testing::FakeSession stopped;
        EXPECT_EQ(kestro::engine::runEngine(stopped, {"control.txt"}, kestro::engine::testing::fixedClock()),
                  kestro::engine::kStopExitCode);
        EXPECT_TRUE(stopped.hasLine(c.message)) << kestro::engine::testing::lastLine(stopped.text.lines);
        EXPECT_FALSE(stopped.exitQuestion.has_value());
        // Stopped at the prediction points: the kriged output holds its header only,
        // the report its head, and no summary is written.
        const std::string kriged = readFile(folder.file("kriged.txt"));
        // The first line feed is also the last character, so no prediction row follows the header.
        EXPECT_EQ(kriged.find('\n'), kriged.size() - 1);
        EXPECT_EQ(readFile(folder.file("report.txt")).find("INTERPOLATION RECTANGLE"), std::string::npos);
        EXPECT_FALSE(exists("out.kov"));
        EXPECT_EQ(readFile(folder.file("data.txt")), square);
        EXPECT_EQ(readFile(folder.file("control.txt")), control);
    }
}

}  // namespace
