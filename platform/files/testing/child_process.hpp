#pragma once
// A piece of a test run in a child process of its own, for what ends a
// program (a stop signal, an abort, a limit): how the child ended.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/files/stop_signals.hpp"

namespace kestro::files::testing {

struct ChildEnd {
    int exitCode = -1;
    int signal = 0;
};

// Runs `body` in a child (without core dumps); `ready` is called in the
// child once it waits for the parent's signal, and the parent then sends
// `signal` (0: none). The child exits 0 should `body` return.
inline ChildEnd inChild(const std::function<void(const std::function<void()>& ready)>& body, int signal) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        body([&] {
            const char byte = 'r';
            (void)!::write(pipeEnds[1], &byte, 1);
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

// Stop signals go to the other threads only, from here on in this thread.
inline void blockStopSignals() {
    sigset_t set;
    ::sigemptyset(&set);
    for (const int s : stopSignals()) ::sigaddset(&set, s);
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

}  // namespace kestro::files::testing
