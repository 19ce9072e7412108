#pragma once
// One of the built programs run in a folder for a test, as a user would
// start it (no shell, standard input empty unless the test names a file for
// it): its exit code or the signal that ended it, what it printed, whether it
// ended within a time limit, and the most memory it held. A test may limit
// its address space and the size of the files it writes,
// ignore SIGXFSZ (so a write past the limit fails as on a full disk), limit
// the files it may hold open, start it with standard streams closed, run it
// as the unprivileged user nobody, and send it a signal once the run is
// where the test wants it.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace kestro::files::testing {

// The user and group nobody, which the superuser's tests take on to meet
// file permissions.
inline constexpr uid_t kNobody = 65534;

// Sanitizers hold shadow memory of their own, so a program's memory is only
// measured in an ordinary build; and their checks open descriptors of their
// own (a pipe to probe memory), so a limit of open files holds only there too.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kMemoryIsMeasured = false;
inline constexpr bool kOpenFileLimitsHold = false;
#else
inline constexpr bool kMemoryIsMeasured = true;
inline constexpr bool kOpenFileLimitsHold = true;
#endif

// Every member has a default, so a call may name only what it sets:
// {.arguments = {"control.txt"}, .errorsInOutput = true}.
struct ProgramOptions {
    std::vector<std::string> arguments{};
    std::vector<std::string> environment{};  // NAME=value added to ours
    // Standard error into `output` too, interleaved as a terminal shows them.
    bool errorsInOutput = false;
    std::string standardInput = "/dev/null";
    long fileSizeLimit = -1;               // bytes, RLIMIT_FSIZE; -1: none
    long addressSpaceLimit = -1;           // bytes, RLIMIT_AS; -1: none (sanitizers need far more)
    bool ignoreFileSizeSignal = false;     // SIGXFSZ ignored: the write fails with EFBIG
    long openFileLimit = -1;               // RLIMIT_NOFILE; -1: ours
    std::vector<int> closedStreams{};      // of 0, 1, 2: closed when it starts (`prog >&-`)
    bool asNobody = false;                 // as the user nobody when we are root
    // Sent once `signalWhen` says the run is where the test wants it.
    int signal = 0;
    std::function<bool()> signalWhen{};
    std::chrono::seconds timeout{120};  // then SIGKILL: the test fails, it never hangs
};

struct ProgramEnd {
    int exitCode = -1;   // when it exited; -1 when a signal ended it or it never started
    int signal = 0;      // when a signal ended it
    bool signalSent = false;
    bool timedOut = false;
    std::string output;      // standard output
    std::string errors;      // standard error, unless it went into `output`
    long peakKilobytes = 0;  // its largest resident set
};

namespace program_run_detail {
// Everything a non-blocking pipe holds now.
inline void drain(int pipe, std::string& text) {
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(pipe, buffer, sizeof buffer);
        if (count <= 0) return;
        text.append(buffer, static_cast<std::size_t>(count));
    }
}
}  // namespace program_run_detail

// Runs `program` in `folder`; standard output and error come through pipes,
// which no file size limit applies to.
inline ProgramEnd runProgramIn(const std::filesystem::path& program, const std::filesystem::path& folder,
                               const ProgramOptions& options) {
    int outputPipe[2], errorPipe[2];
    if (::pipe(outputPipe) != 0) return {};
    if (::pipe(errorPipe) != 0) {
        ::close(outputPipe[0]);
        ::close(outputPipe[1]);
        return {};
    }
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), options.arguments.begin(), options.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    ProgramEnd end;
    const pid_t child = ::fork();
    if (child == 0) {
        const int input = ::open(options.standardInput.c_str(), O_RDONLY);
        if (input < 0) ::_exit(126);
        ::dup2(input, STDIN_FILENO);
        ::dup2(outputPipe[1], STDOUT_FILENO);
        ::dup2(options.errorsInOutput ? outputPipe[1] : errorPipe[1], STDERR_FILENO);
        for (const int pipeEnd : {outputPipe[0], outputPipe[1], errorPipe[0], errorPipe[1]}) ::close(pipeEnd);
        // Nothing of ours (nor of whoever started the tests) stays open in it,
        // so a limit of open files means the same in every run.
        ::close_range(STDERR_FILENO + 1, ~0U, 0);
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        for (const std::string& setting : options.environment) ::putenv(const_cast<char*>(setting.c_str()));
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (options.fileSizeLimit >= 0) {
            const rlimit size{static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &size);
        }
        if (options.addressSpaceLimit >= 0) {
            const rlimit space{static_cast<rlim_t>(options.addressSpaceLimit),
                               static_cast<rlim_t>(options.addressSpaceLimit)};
            ::setrlimit(RLIMIT_AS, &space);
        }
        if (options.ignoreFileSizeSignal) ::signal(SIGXFSZ, SIG_IGN);
        if (options.openFileLimit >= 0) {
            const rlimit files{static_cast<rlim_t>(options.openFileLimit), static_cast<rlim_t>(options.openFileLimit)};
            ::setrlimit(RLIMIT_NOFILE, &files);
        }
        for (const int stream : options.closedStreams) ::close(stream);
        if (options.asNobody && ::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(126);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(outputPipe[1]);
    ::close(errorPipe[1]);
    if (child < 0) {
        ::close(outputPipe[0]);
        ::close(errorPipe[0]);
        return end;
    }
    ::fcntl(outputPipe[0], F_SETFL, O_NONBLOCK);
    ::fcntl(errorPipe[0], F_SETFL, O_NONBLOCK);
    const auto deadline = std::chrono::steady_clock::now() + options.timeout;
    int status = 0;
    rusage usage{};
    for (;;) {
        program_run_detail::drain(outputPipe[0], end.output);
        program_run_detail::drain(errorPipe[0], end.errors);
        if (::wait4(child, &status, WNOHANG, &usage) == child) break;
        if (options.signal != 0 && !end.signalSent && options.signalWhen && options.signalWhen()) {
            ::kill(child, options.signal);
            end.signalSent = true;
        }
        if (std::chrono::steady_clock::now() > deadline && !end.timedOut) {
            ::kill(child, SIGKILL);
            end.timedOut = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    end.peakKilobytes = usage.ru_maxrss;
    program_run_detail::drain(outputPipe[0], end.output);
    program_run_detail::drain(errorPipe[0], end.errors);
    ::close(outputPipe[0]);
    ::close(errorPipe[0]);
    return end;
}

// The names in `folder` that start with ".": a program's temporary files.
inline std::vector<std::string> hiddenFilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!name.empty() && name[0] == '.') names.push_back(name);
    }
    return names;
}

// A signal condition: a temporary file of `name` ("." + name + ".part...")
// has appeared in `folder` and holds at least `bytes`.
inline std::function<bool()> temporaryFileHolds(const std::filesystem::path& folder, const std::string& name,
                                                std::uintmax_t bytes) {
    return [folder, prefix = "." + name + ".part", bytes] {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const std::string found = entry.path().filename().string();
            if (found.rfind(prefix, 0) != 0) continue;
            std::error_code sizeError;
            const auto size = std::filesystem::file_size(entry.path(), sizeError);
            if (!sizeError && size >= bytes) return true;
        }
        return false;
    };
}

// Opens `folder` to every user, so a program run as nobody may write there.
inline void openToEveryone(const std::filesystem::path& folder) {
    std::filesystem::permissions(folder, std::filesystem::perms::all);
}

}  // namespace kestro::files::testing
