// A program stopped from outside while it writes replacements, by any stop
// signal (whichever of its threads it lands on) or by its window closed,
// leaves the earlier files and no temporary file, also in a folder deeper
// than PATH_MAX; a file kept on a stop (a report) is put in place ending with
// the line of the stop; a stop that comes while files are put in place waits
// until they are. The program still dies of the signal, or exits with the
// closed window's code. Each case runs in a child process of its own.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "platform/files/replacing_file.hpp"
#include "platform/files/stop_signals.hpp"
#include "platform/files/testing/child_process.hpp"
#include "platform/files/testing/current_temp_folder.hpp"
#include "platform/files/testing/deep_folder.hpp"
#include "platform/files/testing/folder_snapshot.hpp"
#include "platform/files/testing/program_run.hpp"

namespace kestro::files {
namespace {

using TemporaryCleanup = testing::FilesFolder;
using Files = std::map<std::string, std::string>;

using testing::blockStopSignals;
using testing::ChildEnd;
using testing::inChild;

TEST_F(TemporaryCleanup, AStopSignalOnAnyThreadRemovesTheTemporaryFileAndEndsTheProgram) {
    write("grid.txt", "old\n");
    for (const int signal : stopSignals()) {
        for (const bool onWorker : {false, true}) {
            SCOPED_TRACE(std::string(stopSignalName(signal)) +
                         (onWorker ? ", on a worker thread" : ", on the main thread"));
            const ChildEnd end = inChild(
                [&](const std::function<void()>& ready) {
                    ReplacingFile file("grid.txt");
                    if (!file.isOpen()) ::_exit(3);
                    file.write("half of the new grid\n");
                    std::thread worker;
                    if (onWorker) {
                        // Only the worker may take the signal.
                        worker = std::thread([] { ::pause(); });
                        blockStopSignals();
                    }
                    ready();
                    ::sleep(30);
                    ::_exit(4);
                },
                signal);
            EXPECT_EQ(end.signal, signal);
            EXPECT_EQ(testing::regularFilesBelow(path()), (Files{{"grid.txt", "old\n"}}));
        }
    }
}

// A program that gives up on its own (the toolkit's fatal error calls abort;
// a thread left joinable calls std::terminate) cleans up as on a stop, keeps
// the report it was writing with the line of the abort, and still ends by SIGABRT.
TEST_F(TemporaryCleanup, AnAbortOfTheProgramItselfLeavesTheEarlierFilesAndEndsByTheAbort) {
    write("grid.txt", "old\n");
    write("report.txt", "earlier report\n");
    const struct {
        const char* name;
        void (*giveUp)();
    } cases[] = {
        {"abort", [] { std::abort(); }},
        {"a joinable thread destroyed", [] { const std::thread idle([] { ::pause(); }); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ChildEnd end = inChild(
            [&](const std::function<void()>&) {
                ReplacingFile grid("grid.txt");
                ReplacingFile report("report.txt", ReplacingFile::OnStop::PutInPlace);
                if (!grid.isOpen() || !report.isOpen()) ::_exit(3);
                grid.write("half of the new grid\n");
                report.write("head\n");
                c.giveUp();
                ::_exit(4);
            },
            0);
        EXPECT_EQ(end.signal, SIGABRT);
        EXPECT_EQ(testing::regularFilesBelow(path()),
                  (Files{{"grid.txt", "old\n"}, {"report.txt", "head\n Run stopped by the signal SIGABRT\n"}}));
        write("report.txt", "earlier report\n");
    }
}

// An abort while files are put in place (stops held back) cleans up as a
// signal does: on the thread that holds stops back it cannot wait, so the
// clean-up is made at once; on another thread it waits until the files are
// in place, and the stop is made then. Either way by SIGABRT, no temporary
// file left, the report kept with the line of the abort.
TEST_F(TemporaryCleanup, AnAbortWhileStopsAreHeldBackCleansUpAsASignalDoes) {
    for (const bool onHoldingThread : {true, false}) {
        SCOPED_TRACE(onHoldingThread ? "on the thread that holds stops back" : "on another thread");
        write("grid.txt", "old\n");
        write("report.txt", "earlier report\n");
        const ChildEnd end = inChild(
            [&](const std::function<void()>&) {
                ReplacingFile grid("grid.txt");
                ReplacingFile report("report.txt", ReplacingFile::OnStop::PutInPlace);
                if (!grid.isOpen() || !report.isOpen()) ::_exit(3);
                grid.write("half of the new grid\n");
                report.write("head\n");
                std::thread aborting;
                {
                    const StopsHeldBack holding;
                    if (onHoldingThread) std::abort();
                    aborting = std::thread([] { std::abort(); });
                    // The abort waits for this block to end; the program
                    // goes on meanwhile.
                    ::sleep(1);
                    std::ofstream("went on.txt") << "while held back\n";
                }
                ::sleep(30);
                ::_exit(4);
            },
            0);
        EXPECT_EQ(end.signal, SIGABRT);
        Files expected = {{"grid.txt", "old\n"}, {"report.txt", "head\n Run stopped by the signal SIGABRT\n"}};
        if (!onHoldingThread) expected["went on.txt"] = "while held back\n";
        EXPECT_EQ(testing::regularFilesBelow(path()), expected);
        std::filesystem::remove("went on.txt");
    }
}

TEST_F(TemporaryCleanup, AWriteBeyondTheFileSizeLimitEndsTheProgramWithoutTheTemporaryFile) {
    write("grid.txt", "old\n");
    const ChildEnd end = inChild(
        [](const std::function<void()>&) {
            const rlimit size{1000, 1000};
            ::setrlimit(RLIMIT_FSIZE, &size);
            ReplacingFile file("grid.txt");
            file.write(std::string(5000, 'x'));
            (void)file.commit();
            ::_exit(5);
        },
        0);
    EXPECT_EQ(end.signal, SIGXFSZ);
    EXPECT_EQ(testing::regularFilesBelow(path()), (Files{{"grid.txt", "old\n"}}));
}

// A report is kept on a stop: whatever reached it, then the stop's own line
// on a line of its own. One that holds nothing, not even that line (no room
// on the disk), never replaces the earlier report. The closing of the window
// stops the same way, with its exit code.
TEST_F(TemporaryCleanup, AFileKeptOnAStopEndsWithTheLineOfTheStop) {
    const std::string closed = " " + std::string(kClosedWindowStop) + "\n";
    // Longer than a stream's buffer, so that most of it reaches the file
    // though it ends in the middle of a line.
    const std::string longLine(20000, 'x');
    const struct {
        const char* name;
        std::string written;
        int signal;  // 0: the window is closed
        bool noRoom;
        std::string keptStart, keptEnd;
    } cases[] = {
        {"whole lines, SIGTERM", "head\nlines\n", SIGTERM, false, "head\nlines\n Run stopped by the signal SIGTERM\n",
         ""},
        {"a line cut short, SIGPIPE", "head\n" + longLine, SIGPIPE, false, "head\nxxxx",
         "xxxx\n Run stopped by the signal SIGPIPE\n"},
        {"whole lines, the window closed", "head\n", 0, false, "head\n" + closed, ""},
        {"nothing written, SIGINT", "", SIGINT, false, " Run stopped by the signal SIGINT\n", ""},
        {"no room for a byte, SIGTERM", "head\n", SIGTERM, true, "earlier report\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write("report.txt", "earlier report\n");
        write("kriged.txt", "earlier output\n");
        const ChildEnd end = inChild(
            [&](const std::function<void()>& ready) {
                if (c.noRoom) {
                    const rlimit none{0, 0};
                    ::setrlimit(RLIMIT_FSIZE, &none);
                    ::signal(SIGXFSZ, SIG_IGN);
                }
                ReplacingFile report("report.txt", ReplacingFile::OnStop::PutInPlace);
                ReplacingFile output("kriged.txt");
                report.write(c.written);
                output.write("half an output\n");
                if (c.signal == 0) stopForClosedWindow(7);
                ready();
                ::sleep(30);
                ::_exit(4);
            },
            c.signal);
        if (c.signal != 0) {
            EXPECT_EQ(end.signal, c.signal);
        } else {
            EXPECT_EQ(end.exitCode, 7);
        }
        const Files files = testing::regularFilesBelow(path());
        ASSERT_EQ(files.size(), 2u);
        EXPECT_EQ(files.at("kriged.txt"), "earlier output\n");
        const std::string& kept = files.at("report.txt");
        if (c.keptEnd.empty()) {
            EXPECT_EQ(kept, c.keptStart);
        } else {
            EXPECT_EQ(kept.substr(0, c.keptStart.size()), c.keptStart);
            ASSERT_GE(kept.size(), c.keptEnd.size());
            EXPECT_EQ(kept.substr(kept.size() - c.keptEnd.size()), c.keptEnd);
        }
    }
}

// A stop that comes while files are put in place waits until they are (or
// are put back), then is made: the program goes on meanwhile.
TEST_F(TemporaryCleanup, AStopWhileFilesArePutInPlaceIsMadeAfterwards) {
    write("grid.txt", "old\n");
    const ChildEnd end = inChild(
        [&](const std::function<void()>&) {
            ReplacingFile file("grid.txt");
            file.write("new\n");
            {
                const StopsHeldBack holding;
                ::raise(SIGTERM);
                std::ofstream("went on.txt") << "after the signal\n";
            }
            ::_exit(6);
        },
        0);
    EXPECT_EQ(end.signal, SIGTERM);
    EXPECT_EQ(testing::regularFilesBelow(path()),
              (Files{{"grid.txt", "old\n"}, {"went on.txt", "after the signal\n"}}));
}

TEST_F(TemporaryCleanup, AStopInAFolderDeeperThanPathMaxRemovesTheTemporaryFile) {
    testing::DeepFolder deep;
    ASSERT_TRUE(deep.made());
    deep.write("grid.txt", "old\n");
    const ChildEnd end = inChild(
        [&](const std::function<void()>& ready) {
            if (!testing::program_run_detail::changeDirectory(deep.path().string())) ::_exit(3);
            ReplacingFile file("grid.txt");
            if (!file.isOpen()) ::_exit(4);
            file.write("half of the new grid\n");
            ready();
            ::sleep(30);
            ::_exit(5);
        },
        SIGTERM);
    EXPECT_EQ(end.signal, SIGTERM);
    EXPECT_EQ(deep.files(), (Files{{"grid.txt", "old\n"}}));
}

TEST_F(TemporaryCleanup, AFileTheUserMayNotWriteIsNotReplaced) {
    write("grid.txt", "protected\n");
    testing::openToEveryone(path());
    std::filesystem::permissions("grid.txt", std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                 std::filesystem::perms::others_read);
    const ChildEnd end = inChild(
        [](const std::function<void()>&) {
            // The superuser may write any file: the check is made as nobody.
            if (::geteuid() == 0 && (::setgid(testing::kNobody) != 0 || ::setuid(testing::kNobody) != 0)) ::_exit(7);
            ReplacingFile file("grid.txt");
            if (file.status() != ReplacingFile::Status::WriteProtected) ::_exit(8);
            file.write("new\n");
            ::_exit(file.commit() ? 9 : 0);
        },
        0);
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_EQ(testing::regularFilesBelow(path()), (Files{{"grid.txt", "protected\n"}}));
}

}  // namespace
}  // namespace kestro::files
