// A program ended by SIGINT, SIGTERM, SIGHUP or SIGXFSZ while it writes a
// replacement leaves the earlier file and no temporary file, whichever of its
// threads the signal lands on, and still dies of that signal. Each case runs
// in a child process of its own.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>

#include "platform/files/replacing_file.hpp"
#include "platform/files/testing/current_temp_folder.hpp"
#include "platform/files/testing/folder_snapshot.hpp"
#include "platform/files/testing/program_run.hpp"

namespace kestro::files {
namespace {

using TemporaryCleanup = testing::FilesFolder;

struct ChildEnd {
    int exitCode = -1;
    int signal = 0;
};

// Runs `body` in a child; `ready` is called in the child once it waits for
// the parent's signal, and the parent then sends `signal` (0: none).
ChildEnd inChild(const std::function<void(const std::function<void()>& ready)>& body, int signal) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        body([&] {
            const char byte = 'r';
            (void)::write(pipeEnds[1], &byte, 1);
        });
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    char byte = 0;
    if (signal != 0 && ::read(pipeEnds[0], &byte, 1) == 1) ::kill(child, signal);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ChildEnd end;
    if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    return end;
}

void blockCleanedSignals() {
    sigset_t set;
    ::sigemptyset(&set);
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) ::sigaddset(&set, s);
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TEST_F(TemporaryCleanup, ASignalOnAnyThreadRemovesTheTemporaryFileAndEndsTheProgram) {
    write("grid.txt", "old\n");
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) {
        for (const bool onWorker : {false, true}) {
            SCOPED_TRACE(std::string(::strsignal(signal)) + (onWorker ? ", on a worker thread" : ", on the main thread"));
            const ChildEnd end = inChild(
                [&](const std::function<void()>& ready) {
                    ReplacingFile file("grid.txt");
                    if (!file.isOpen()) ::_exit(3);
                    file.write("half of the new grid\n");
                    std::thread worker;
                    if (onWorker) {
                        // Only the worker may take the signal.
                        worker = std::thread([] { ::pause(); });
                        blockCleanedSignals();
                    }
                    ready();
                    ::sleep(30);
                    ::_exit(4);
                },
                signal);
            EXPECT_EQ(end.signal, signal);
            EXPECT_EQ(testing::regularFilesBelow(path()), (std::map<std::string, std::string>{{"grid.txt", "old\n"}}));
        }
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
    EXPECT_EQ(testing::regularFilesBelow(path()), (std::map<std::string, std::string>{{"grid.txt", "old\n"}}));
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
    EXPECT_EQ(testing::regularFilesBelow(path()), (std::map<std::string, std::string>{{"grid.txt", "protected\n"}}));
}

}  // namespace
}  // namespace kestro::files
