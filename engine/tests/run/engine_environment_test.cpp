// The built engine started in a hostile setting: its standard streams closed,
// too few files allowed open, another user's symbolic links at its output
// names in a shared folder, and KESTRO_PLOT_PNG naming a file of the run or
// something that is not a file. None of them may put console text into a
// file, replace a file the run does not own, or hang; each refusal names its
// cause.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/testing/run_fixture.hpp"
#include "platform/files/testing/built_program.hpp"
#include "platform/files/testing/folder_snapshot.hpp"
#include "platform/files/testing/non_regular_files.hpp"
#include "platform/files/testing/program_run.hpp"
#include "platform/files/testing/shared_folder.hpp"

namespace {

namespace fs = std::filesystem;
using kestro::engine::testing::readFile;
using kestro::engine::testing::writeFile;
using kestro::files::testing::ProgramEnd;
using kestro::files::testing::ProgramOptions;

const fs::path kEngine = KESTRO_BIN_DIR "/KestroEngine";

// Text the engine shows in its window (on standard output when headless)
// and never writes into a file.
const std::vector<std::string> kWindowOnlyTexts = {"Reading & Sorting Data", "Program Finished", "Exit Window?"};

class EngineEnvironment : public kestro::engine::testing::RunFixture {
protected:
    void SetUp() override {
        if (!kestro::files::testing::builtProgramPresent(kEngine)) return;
    }

    ProgramEnd runEngine(ProgramOptions options, std::vector<std::string> arguments = {"control.txt"}) {
        writeControl();
        options.arguments = std::move(arguments);
        options.environment.push_back("KESTRO_HEADLESS=1");
        return kestro::files::testing::runProgramIn(kEngine, folder.path(), options);
    }

    // The plots on, and their picture saved as `picture`.
    ProgramEnd runWithPicture(const std::string& picture, ProgramOptions options = {}) {
        set("jimap", "1");
        options.environment.push_back("KESTRO_PLOT_PNG=" + picture);
        return runEngine(options);
    }
};

bool isPng(const std::string& bytes) { return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

std::string closedText(const std::vector<int>& streams) {
    std::string text = "closed:";
    for (const int stream : streams) text += " " + std::to_string(stream);
    return text;
}

TEST_F(EngineEnvironment, ClosedStandardStreamsLeaveEveryFileAsARunWithThemOpen) {
    writeFile(folder.file("kestro.ini"), "control.txt\r\n");
    ASSERT_EQ(runEngine({}, {"kestro.ini"}).exitCode, 0);
    const std::string kriged = readFile(folder.file("kriged.txt"));
    const std::vector<std::vector<int>> cases = {{1, 2}, {1}, {0, 1, 2}};
    for (const auto& closed : cases) {
        SCOPED_TRACE(closedText(closed));
        fs::remove(folder.file("report.txt"));
        fs::remove(folder.file("kriged.txt"));
        const ProgramEnd end = runEngine({.closedStreams = closed}, {"kestro.ini"});
        EXPECT_EQ(end.exitCode, 0) << end.errors;
        EXPECT_FALSE(end.timedOut);
        EXPECT_EQ(readFile(folder.file("kriged.txt")), kriged);
        const std::string report = readFile(folder.file("report.txt"));
        EXPECT_EQ(report.rfind("     Date: ", 0), 0u) << report.substr(0, 200);
        for (const auto& [name, bytes] : kestro::files::testing::regularFilesBelow(folder.path()))
            for (const std::string& text : kWindowOnlyTexts)
                EXPECT_EQ(bytes.find(text), std::string::npos) << name << " holds \"" << text << "\"";
    }
}

// A limit that leaves room for some of the files but not all (the program
// itself needs three descriptors more than the standard streams to start,
// and each output written beside its name holds one for its folder besides
// its own, the report a third to append a stop line):
// the run stops naming the file it could not open and the system's reason,
// and the earlier results stay.
TEST_F(EngineEnvironment, TooManyOpenFilesIsNamedAsTheReason) {
    if (!kestro::files::testing::kOpenFileLimitsHold)
        GTEST_SKIP() << "the sanitizers open descriptors of their own, so the limits mean other things here";
    ASSERT_EQ(runEngine({}).exitCode, 0);
    const auto earlier = kestro::files::testing::regularFilesBelow(folder.path());
    struct Case {
        long limit;
        std::string message;  // after "KestroEngine: "
    };
    const Case cases[] = {
        {4, "I/O error: report.txt: cannot create the report file (REPFIL): Too many open files"},
        {5, "I/O error: kriged.txt: cannot create the kriged output file (OUTFIL): Too many open files"},
        {8, "I/O error: data.txt: cannot open the data file (DATFIL): Too many open files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        const ProgramEnd end = runEngine({.openFileLimit = c.limit});
        EXPECT_EQ(end.exitCode, 1) << end.output << end.errors;
        EXPECT_NE(end.errors.find("KestroEngine: " + c.message + "\n"), std::string::npos) << end.errors;
        auto now = kestro::files::testing::regularFilesBelow(folder.path());
        now.erase("report.txt");
        auto before = earlier;
        before.erase("report.txt");
        EXPECT_EQ(now, before);
    }
}

// The engine run by the superuser in a folder every user may write (as /tmp),
// where the user nobody has planted links at the names the run writes.
TEST_F(EngineEnvironment, OtherUsersLinksAtOutputNamesInASharedFolderAreRefused) {
    if (!kestro::files::testing::isSuperuser())
        GTEST_SKIP() << "a link of another user can only be made by the superuser";
    using kestro::files::testing::LinkSetting;
    struct Case {
        const char* name;  // the output name the link stands at
        LinkSetting setting;
        std::string message;  // after "KestroEngine: ERROR - "; empty: the link is followed
    };
    const LinkSetting foreign = kestro::files::testing::foreignLinkSetting();
    const std::string which = ", which is another user's symbolic link in a shared folder (sticky, writable by all), "
                              "not a file; ";
    std::vector<Case> cases = {
        {"kriged.txt", foreign, "OUTFIL names kriged.txt" + which + "choose another kriged output file name"},
        {"report.txt", foreign, "REPFIL names report.txt" + which + "choose another report file name"},
        {"parameter.txt", foreign, "PARFIL names parameter.txt" + which + "choose another parameter file name"},
        {"out.kov", foreign,
         "out.kov in the output directory is another user's symbolic link in a shared folder (sticky, writable by "
         "all), not a file; remove it or choose another OUTDIR"},
        {"plots.png", foreign, "KESTRO_PLOT_PNG names plots.png" + which + "choose another plot picture name"},
        // Read, not written, but by the same rule.
        {"model.kpx", foreign,
         "model.kpx in the output directory is another user's symbolic link in a shared folder (sticky, writable by "
         "all), not a file; remove it or choose another OUTDIR"},
    };
    // Where the kernel's rule follows a link, the run does too.
    for (const LinkSetting& setting : kestro::files::testing::followedLinkSettings())
        cases.push_back({"kriged.txt", setting, ""});
    const fs::path victim = folder.file("victim/precious.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + kestro::files::testing::linkSettingText(c.setting));
        for (const auto& entry : fs::directory_iterator(folder.path()))
            if (entry.path().filename() != "data.txt") fs::remove_all(entry.path());
        fs::create_directory(victim.parent_path());
        writeFile(victim, "precious\n");
        ASSERT_TRUE(kestro::files::testing::plantLink(victim, folder.file(c.name), c.setting));
        const ProgramEnd end = runWithPicture("plots.png");
        EXPECT_FALSE(end.timedOut);
        EXPECT_TRUE(kestro::files::testing::isSymlink(folder.file(c.name)));
        if (c.message.empty()) {
            EXPECT_EQ(end.exitCode, 0) << end.output << end.errors;
            EXPECT_EQ(readFile(victim).rfind("     No", 0), 0u);
        } else {
            EXPECT_EQ(end.exitCode, 1) << end.output << end.errors;
            EXPECT_NE(end.errors.find("KestroEngine: ERROR - " + c.message + "\n"), std::string::npos) << end.errors;
            // Stopped before any output was opened.
            std::vector<std::string> files;
            for (const auto& [name, bytes] : kestro::files::testing::regularFilesBelow(folder.path()))
                files.push_back(name);
            EXPECT_EQ(files, (std::vector<std::string>{"control.txt", "data.txt", "victim/precious.txt"}));
            EXPECT_EQ(readFile(victim), "precious\n");
        }
    }
}

// The same rule for every link on the way to the outputs: OUTDIR, or the
// folder of REPFIL or OUTFIL, reached through another user's link in a
// shared folder stops the run with the link named, and nothing is written
// into the link's target; where the kernel's rule follows the link, so does
// the run.
TEST_F(EngineEnvironment, OtherUsersLinksOnTheWayToTheOutputsAreRefused) {
    if (!kestro::files::testing::isSuperuser())
        GTEST_SKIP() << "a link of another user can only be made by the superuser";
    using kestro::files::testing::LinkSetting;
    const fs::path shared = folder.file("shared");
    const fs::path link = shared / "out";
    const fs::path victim = folder.file("victim");
    const std::string through = ", another user's symbolic link in a shared folder (sticky, writable by all)";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> keys;
        LinkSetting setting;
        std::string message;  // after "KestroEngine: ERROR - "; empty: the link is followed
        fs::path written{};   // where the report is then written
    };
    const LinkSetting foreign = kestro::files::testing::foreignLinkSetting();
    std::vector<Case> cases = {
        {"OUTDIR the link", {{"outdir", "'" + link.string() + "'"}}, foreign,
         "OUTDIR names the folder " + link.string() + ", which is reached through " + link.string() + through +
             "; set OUTDIR to a folder of your own in the control file"},
        {"OUTDIR below the link", {{"outdir", "'" + (link / "sub").string() + "'"}}, foreign,
         "OUTDIR names the folder " + (link / "sub").string() + ", which is reached through " + link.string() +
             through + "; set OUTDIR to a folder of your own in the control file"},
        {"REPFIL in the link's folder", {{"repfil", "'shared/out/report.txt'"}}, foreign,
         "REPFIL names shared/out/report.txt, but its folder is reached through shared/out" + through +
             "; choose another report file name"},
        {"OUTFIL in the link's folder", {{"outfil", "'shared/out/sub/kriged.txt'"}}, foreign,
         "OUTFIL names shared/out/sub/kriged.txt, but its folder is reached through shared/out" + through +
             "; choose another kriged output file name"},
    };
    for (const LinkSetting& setting : kestro::files::testing::followedLinkSettings())
        cases.push_back({"OUTDIR the link, followed", {{"outdir", "'" + link.string() + "'"}}, setting, "",
                         victim / "report.txt"});
    const auto defaults = keys;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + kestro::files::testing::linkSettingText(c.setting));
        fs::remove_all(shared);
        fs::remove_all(victim);
        fs::create_directories(victim / "sub");
        writeFile(victim / "precious.txt", "precious\n");
        ASSERT_TRUE(kestro::files::testing::plantLink(victim, link, c.setting));
        keys = defaults;
        set("datfil", "'" + folder.file("data.txt").string() + "'");
        for (const auto& [key, value] : c.keys) set(key, value);
        const ProgramEnd end = runEngine({});
        EXPECT_FALSE(end.timedOut);
        if (c.message.empty()) {
            EXPECT_EQ(end.exitCode, 0) << end.output << end.errors;
            EXPECT_NE(readFile(c.written).find("Six points"), std::string::npos);
        } else {
            EXPECT_EQ(end.exitCode, 1) << end.output << end.errors;
            EXPECT_NE(end.errors.find("KestroEngine: ERROR - " + c.message + "\n"), std::string::npos) << end.errors;
            std::vector<std::string> written;
            for (const auto& [name, bytes] : kestro::files::testing::regularFilesBelow(victim)) written.push_back(name);
            EXPECT_EQ(written, std::vector<std::string>{"precious.txt"});
        }
    }
}

// A folder the user may write and enter but not list (mode 311) cannot be
// locked, so two runs there could mix their outputs: the run stops before
// any work, naming the folder and why, and writes nothing there.
TEST_F(EngineEnvironment, AnOutputFolderThatCannotBeLockedStopsTheRunBeforeAnyWork) {
    if (!kestro::files::testing::isSuperuser())
        GTEST_SKIP() << "the superuser may read any folder: the run is made as nobody";
    const fs::path dropbox = folder.file("dropbox");
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> keys;
        std::string message;  // after "KestroEngine: ERROR - "
    };
    const std::string because = " cannot be locked (Permission denied), so another run could mix its files with this "
                                "run's; give yourself read permission on it or choose another ";
    const Case cases[] = {
        {"OUTDIR", {{"outdir", "'" + dropbox.string() + "'"}}, "the output directory" + because + "OUTDIR"},
        {"REPFIL's folder", {{"repfil", "'dropbox/report.txt'"}},
         "the folder dropbox of the report file dropbox/report.txt (REPFIL)" + because + "report file name"},
    };
    const auto defaults = keys;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dropbox);
        fs::create_directory(dropbox);
        fs::permissions(dropbox, fs::perms::owner_all | fs::perms::group_write | fs::perms::group_exec |
                                     fs::perms::others_write | fs::perms::others_exec);
        kestro::files::testing::openToEveryone(folder.path());
        keys = defaults;
        set("datfil", "'" + folder.file("data.txt").string() + "'");
        for (const auto& [key, value] : c.keys) set(key, value);
        const ProgramEnd end = runEngine({.asNobody = true});
        EXPECT_EQ(end.exitCode, 1) << end.output << end.errors;
        EXPECT_NE(end.errors.find("KestroEngine: ERROR - " + c.message + "\n"), std::string::npos) << end.errors;
        EXPECT_TRUE(fs::is_empty(dropbox));
    }
}

// KESTRO_PLOT_PNG is checked with the run's outputs before anything is
// written: never a file the run reads or writes, never a named pipe (the run
// would wait for a reader at its end) or a folder.
TEST_F(EngineEnvironment, APlotPictureNamingAFileOfTheRunOrANonFileIsRefused) {
    struct Case {
        const char* name;
        std::string picture;  // relative to the run's folder, or absolute
        std::function<void()> prepare;
        std::string message;  // after "KestroEngine: ERROR - "
    };
    set("jimap", "1");
    std::unique_ptr<kestro::files::testing::FifoWithReader> fifo;
    const auto nothing = [] {};
    const std::vector<Case> cases = {
        {"the data file", "data.txt", nothing,
         "KESTRO_PLOT_PNG names the data file data.txt (DATFIL); choose another plot picture name"},
        {"the data file by its whole path", folder.file("data.txt").string(), nothing,
         "KESTRO_PLOT_PNG (" + folder.file("data.txt").string() +
             ") is the same file as the data file data.txt (DATFIL); choose another plot picture name"},
        {"the control file", "control.txt", nothing,
         "KESTRO_PLOT_PNG names the control file control.txt; choose another plot picture name"},
        {"the kriged output", "kriged.txt", nothing,
         "KESTRO_PLOT_PNG names the kriged output file kriged.txt (OUTFIL); choose another plot picture name"},
        {"the report", "report.txt", nothing,
         "KESTRO_PLOT_PNG names the report file report.txt (REPFIL); choose another plot picture name"},
        {"a named pipe", "pipe.png",
         [&] { fifo = std::make_unique<kestro::files::testing::FifoWithReader>(folder.file("pipe.png")); },
         "KESTRO_PLOT_PNG names pipe.png, which is a named pipe (FIFO), not a file; choose another plot picture "
         "name"},
        {"a folder", "pictures", [&] { fs::create_directory(folder.file("pictures")); },
         "KESTRO_PLOT_PNG names pictures, which is a folder, not a file; choose another plot picture name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        writeControl();
        const auto before = kestro::files::testing::regularFilesBelow(folder.path());
        const ProgramEnd end = runWithPicture(c.picture, {.timeout = std::chrono::seconds(60)});
        EXPECT_FALSE(end.timedOut);
        EXPECT_EQ(end.exitCode, 1) << end.output << end.errors;
        EXPECT_NE(end.errors.find("KestroEngine: ERROR - " + c.message + "\n"), std::string::npos) << end.errors;
        // Refused before the report was opened: not a byte written anywhere.
        EXPECT_EQ(kestro::files::testing::regularFilesBelow(folder.path()), before);
    }
    EXPECT_TRUE(kestro::files::testing::isFifo(folder.file("pipe.png")));
}

TEST_F(EngineEnvironment, APlotPictureIsSavedOnlyWhenTheRunDrawsPlots) {
    // A fresh name: the picture is written.
    ASSERT_EQ(runWithPicture("plots.png").exitCode, 0);
    EXPECT_TRUE(isPng(readFile(folder.file("plots.png"))));
    // Without plots the picture is neither checked nor written, so a name
    // that would clash with the data harms nothing.
    set("jimap", "0");
    const std::string data = readFile(folder.file("data.txt"));
    ProgramOptions options;
    options.environment.push_back("KESTRO_PLOT_PNG=data.txt");
    const ProgramEnd end = runEngine(options);
    EXPECT_EQ(end.exitCode, 0) << end.errors;
    EXPECT_EQ(readFile(folder.file("data.txt")), data);
}

}  // namespace
