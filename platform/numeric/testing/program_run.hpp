#pragma once
// Runs one of the built programs for a test, as a user would start it, with
// its standard input empty: what it printed, its exit code, whether it ended
// within a time limit, and the most memory it held. Started without a shell,
// so the figures are the program's own.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace kestro::test {

struct ProgramCall {
    std::string program;                   // the executable's path
    std::vector<std::string> arguments;
    std::filesystem::path folder;          // its current folder
    std::vector<std::string> environment;  // NAME=value, added to ours
    int timeoutSeconds = 60;               // then it is killed
    bool asNobody = false;                 // started through setpriv as the user nobody
};

struct ProgramRun {
    int exitCode = -1;       // -1 when it was killed or could not start
    bool timedOut = false;
    std::string output;      // standard output and standard error, interleaved
    long peakKilobytes = 0;  // its largest resident set
};

// Sanitizers hold shadow memory of their own, so a program's memory is only
// measured in an ordinary build.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kMemoryIsMeasured = false;
#else
inline constexpr bool kMemoryIsMeasured = true;
#endif

// The user nobody can be taken on only by root, and only where setpriv is.
inline bool canRunAsNobody() { return ::geteuid() == 0 && ::access("/usr/bin/setpriv", X_OK) == 0; }

inline ProgramRun runProgram(const ProgramCall& call) {
    ProgramRun result;
    std::vector<std::string> words;
    if (call.asNobody) {
        words = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"};
    }
    words.push_back(call.program);
    words.insert(words.end(), call.arguments.begin(), call.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return result;
    const pid_t child = ::fork();
    if (child < 0) return result;
    if (child == 0) {
        ::close(pipeEnds[0]);
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::dup2(pipeEnds[1], STDERR_FILENO);
        ::close(pipeEnds[1]);
        const int empty = ::open("/dev/null", O_RDONLY);
        ::dup2(empty, STDIN_FILENO);
        if (::chdir(call.folder.c_str()) != 0) ::_exit(126);
        for (const std::string& setting : call.environment) ::putenv(const_cast<char*>(setting.c_str()));
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(call.timeoutSeconds);
    char buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timedOut = true;
            ::kill(child, SIGKILL);
            break;
        }
        pollfd readable{pipeEnds[0], POLLIN, 0};
        if (::poll(&readable, 1, static_cast<int>(left.count())) <= 0) continue;
        const ssize_t count = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (count <= 0) break;
        result.output.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    if (!result.timedOut && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    result.peakKilobytes = usage.ru_maxrss;
    return result;
}

}  // namespace kestro::test
