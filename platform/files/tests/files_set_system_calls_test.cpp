// A set of files put in place when the system's calls fail or the program
// aborts in the middle: stand-ins for link(), rename() and unlink() (this
// test program's own, which the files library calls in their place) fail
// with a chosen error or abort at a chosen call. Without hard links (any
// error of link() but EEXIST) the earlier files are kept aside by renaming;
// an undo that fails leaves the earlier file at its name or names what it
// could not put back; an abort at any call of the commit leaves the earlier
// set (or, once the new one is whole, the new set) and no temporary file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/files/replacing_file.hpp"
#include "platform/files/testing/current_temp_folder.hpp"
#include "platform/files/testing/folder_snapshot.hpp"

namespace {

// Which call a stand-in is making, and its names. Nothing here allocates:
// an abort's undo makes these calls in the signal handler.
enum class Call { Link, Rename, Unlink };
struct CallSeen {
    Call call;
    const char* from;
    const char* to;  // "" for unlink
};

// The test's say over each call: an error number to fail it with, or 0 to
// make it. Unset: every call is made.
std::function<int(const CallSeen&)> g_decide;

int decide(Call call, const char* from, const char* to) {
    if (!g_decide) return 0;
    return g_decide(CallSeen{call, from, to != nullptr ? to : ""});
}

}  // namespace

extern "C" int link(const char* from, const char* to) {
    if (const int error = decide(Call::Link, from, to); error != 0) {
        errno = error;
        return -1;
    }
    return ::linkat(AT_FDCWD, from, AT_FDCWD, to, 0);
}

extern "C" int rename(const char* from, const char* to) {
    if (const int error = decide(Call::Rename, from, to); error != 0) {
        errno = error;
        return -1;
    }
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

extern "C" int unlink(const char* name) {
    if (const int error = decide(Call::Unlink, name, nullptr); error != 0) {
        errno = error;
        return -1;
    }
    return ::unlinkat(AT_FDCWD, name, 0);
}

namespace kestro::files {
namespace {

namespace fs = std::filesystem;
using SetSystemCalls = testing::FilesFolder;
using Files = std::map<std::string, std::string>;

// Every stand-in makes its call again, whatever a test set.
struct Decisions {
    explicit Decisions(std::function<int(const CallSeen&)> rule) { g_decide = std::move(rule); }
    ~Decisions() { g_decide = nullptr; }
};

TEST_F(SetSystemCalls, WithoutHardLinksEarlierFilesAreKeptAsideByRenaming) {
    // EPERM, EOPNOTSUPP and EMLINK as before; a FUSE file system without a
    // link operation answers ENOSYS, others EACCES; and any other error too.
    for (const int error : {EPERM, EOPNOTSUPP, EMLINK, ENOSYS, EACCES, EIO, EXDEV, ENOSPC}) {
        SCOPED_TRACE(std::strerror(error));
        for (const auto& entry : fs::directory_iterator(path())) fs::remove(entry.path());
        write("kriged.txt", "earlier output\n");
        write("report.txt", "earlier report\n");
        fs::create_hard_link("kriged.txt", "other-name.txt");
        ReplacingFile output("kriged.txt");
        ReplacingFile summary("out.kov");
        ReplacingFile report("report.txt", ReplacingFile::OnStop::PutInPlace);
        output.write("new output\n");
        summary.write("new summary\n");
        report.write("new report\n");
        int links = 0;
        const Decisions failing([&](const CallSeen& seen) {
            if (seen.call != Call::Link) return 0;
            ++links;
            return error;
        });
        ReplacingFile* const set[] = {&output, &summary, &report};
        const SetCommit commit = commitTogether(set);
        EXPECT_TRUE(commit.committed()) << std::strerror(commit.failed ? commit.failed->errorNumber() : 0);
        EXPECT_EQ(commit.leftovers, std::vector<fs::path>{});
        EXPECT_EQ(links, 2);  // one for each earlier file
        EXPECT_EQ(testing::regularFilesBelow(path()), (Files{{"kriged.txt", "new output\n"},
                                                             {"other-name.txt", "earlier output\n"},
                                                             {"out.kov", "new summary\n"},
                                                             {"report.txt", "new report\n"}}));
    }
}

TEST_F(SetSystemCalls, ATakenAsideNameIsPassedOver) {
    write("kriged.txt", "earlier output\n");
    ReplacingFile output("kriged.txt");
    output.write("new output\n");
    int links = 0;
    const Decisions taken([&](const CallSeen& seen) { return seen.call == Call::Link && ++links <= 3 ? EEXIST : 0; });
    EXPECT_TRUE(output.commit());
    EXPECT_EQ(links, 4);
    EXPECT_EQ(testing::regularFilesBelow(path()), (Files{{"kriged.txt", "new output\n"}}));
}

// The third file's rename fails, so the first two go back; each case makes
// one call of that undo fail too.
TEST_F(SetSystemCalls, AnUndoThatFailsLeavesTheEarlierFileOrNamesIt) {
    struct Case {
        const char* name;
        bool hardLinks;
        bool earlierFirst;  // "first.txt" stands before the run
        // The undo's call that fails: the first file's way back to its
        // temporary name, or its earlier file's way back to its name.
        bool failNewBack;
        Files expected;  // after the commit, the files destroyed
        bool leftoverOfFirst;
    };
    const Case cases[] = {
        {"a new file that cannot go back, no earlier file: the name is emptied again", true, false, true,
         {{"second.txt", "earlier second\n"}, {"third.txt", "earlier third\n"}}, false},
        {"a new file that cannot go back: the earlier file is renamed back over it", true, true, true,
         {{"first.txt", "earlier first\n"}, {"second.txt", "earlier second\n"}, {"third.txt", "earlier third\n"}},
         false},
        {"an earlier file renamed aside that cannot be renamed back is named", false, true, false,
         {{"second.txt", "earlier second\n"}, {"third.txt", "earlier third\n"}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(path())) fs::remove(entry.path());
        if (c.earlierFirst) write("first.txt", "earlier first\n");
        write("second.txt", "earlier second\n");
        write("third.txt", "earlier third\n");
        SetCommit commit;
        bool firstFailed = false;
        {
            ReplacingFile first("first.txt");
            ReplacingFile second("second.txt");
            ReplacingFile third("third.txt");
            for (ReplacingFile* file : {&first, &second, &third}) file->write("new\n");
            const Decisions failing([&](const CallSeen& seen) {
                if (seen.call == Call::Link) return c.hardLinks ? 0 : ENOSYS;
                if (seen.call != Call::Rename) return 0;
                const std::string from = fs::path(seen.from).filename().string();
                const std::string to = fs::path(seen.to).filename().string();
                if (from.starts_with(".third.txt.part") && to == "third.txt") return EIO;
                if (c.failNewBack && from == "first.txt" && to.starts_with(".first.txt.part")) return EIO;
                if (!c.failNewBack && from.starts_with(".first.txt.aside") && to == "first.txt") return EIO;
                return 0;
            });
            ReplacingFile* const set[] = {&first, &second, &third};
            commit = commitTogether(set);
            EXPECT_EQ(commit.failed, &third);
            EXPECT_EQ(third.errorNumber(), EIO);
            firstFailed = first.failed();
        }
        // A new file that could not go back can never be put in place.
        EXPECT_EQ(firstFailed, c.failNewBack);
        Files now = testing::regularFilesBelow(path());
        if (c.leftoverOfFirst) {
            ASSERT_EQ(commit.leftovers.size(), 1u);
            const std::string aside = commit.leftovers[0].filename().string();
            EXPECT_TRUE(aside.starts_with(".first.txt.aside")) << aside;
            EXPECT_EQ(now[aside], "earlier first\n");
            now.erase(aside);
        } else {
            EXPECT_EQ(commit.leftovers, std::vector<fs::path>{});
        }
        EXPECT_EQ(now, c.expected);
    }
}

// A child process whose commit aborts at its `at`-th call of link, rename or
// unlink (before or after making it). How it ended.
struct AbortedChild {
    int exitCode = -1;
    int signal = 0;
};

AbortedChild commitAbortingAt(int at, bool afterTheCall, bool hardLinks) {
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ReplacingFile output("kriged.txt");
        ReplacingFile summary("out.kov");
        ReplacingFile report("report.txt", ReplacingFile::OnStop::PutInPlace);
        output.write("new output\n");
        summary.write("new summary\n");
        report.write("new report\n");
        int calls = 0;
        g_decide = [&](const CallSeen& seen) {
            if (seen.call == Call::Link && !hardLinks) return ENOSYS;
            if (++calls != at) return 0;
            if (!afterTheCall) std::abort();
            const int made = seen.call == Call::Link     ? ::linkat(AT_FDCWD, seen.from, AT_FDCWD, seen.to, 0)
                             : seen.call == Call::Rename ? ::renameat(AT_FDCWD, seen.from, AT_FDCWD, seen.to)
                                                         : ::unlinkat(AT_FDCWD, seen.from, 0);
            (void)made;
            std::abort();
        };
        ReplacingFile* const set[] = {&output, &summary, &report};
        const SetCommit commit = commitTogether(set);
        ::_exit(commit.committed() ? 0 : 3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    AbortedChild end;
    if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    return end;
}

TEST_F(SetSystemCalls, AnAbortAtAnyCallOfACommitPutsTheEarlierSetBack) {
    const Files earlier = {{"kriged.txt", "earlier output\n"}, {"report.txt", "earlier report\n"}};
    const std::string stopLine = " Run stopped by the signal SIGABRT\n";
    for (const bool hardLinks : {true, false}) {
        for (const bool afterTheCall : {false, true}) {
            bool reachedTheEnd = false;
            for (int at = 1; at < 20 && !reachedTheEnd; ++at) {
                SCOPED_TRACE(std::string(hardLinks ? "with" : "without") + " hard links, an abort " +
                             (afterTheCall ? "after" : "before") + " call " + std::to_string(at));
                for (const auto& entry : fs::directory_iterator(path())) fs::remove(entry.path());
                for (const auto& [name, bytes] : earlier) write(name, bytes);
                const AbortedChild end = commitAbortingAt(at, afterTheCall, hardLinks);
                const Files now = testing::regularFilesBelow(path());
                if (end.exitCode == 0) {
                    // Fewer calls than `at`: the whole commit ran.
                    reachedTheEnd = true;
                    EXPECT_EQ(now, (Files{{"kriged.txt", "new output\n"},
                                          {"out.kov", "new summary\n"},
                                          {"report.txt", "new report\n"}}));
                    continue;
                }
                EXPECT_EQ(end.signal, SIGABRT);
                // No temporary file, nothing kept aside: either the earlier
                // set with the new report ended by the stop line, or, once
                // every new file was in place, the new set, its report so ended.
                if (now.count("out.kov") == 0) {
                    EXPECT_EQ(now, (Files{{"kriged.txt", "earlier output\n"},
                                          {"report.txt", "new report\n" + stopLine}}));
                } else {
                    EXPECT_EQ(now, (Files{{"kriged.txt", "new output\n"},
                                          {"out.kov", "new summary\n"},
                                          {"report.txt", "new report\n" + stopLine}}));
                }
            }
            EXPECT_TRUE(reachedTheEnd);
        }
    }
}

}  // namespace
}  // namespace kestro::files
