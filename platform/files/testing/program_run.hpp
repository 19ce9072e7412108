#pragma once
// One of the built programs run in a folder for a test, as a user would
// start it (no shell, standard input empty unless the test names a file for
// it): its exit code or the signal that ended it, what it printed, whether it
// ended within a time limit, and the most memory it held. A test may limit
// its address space, its processes, the size of the files it writes, its CPU
// time or the files it may hold open, ignore SIGXFSZ (so a write past the
// limit fails as on a full disk), start it with standard streams closed, run
// it as an unprivileged user (nobody), send it a signal (or do something else
// to it) once the run is where the test wants it, stop reading its output as
// `| head -c N` does, and answer a question it asks on standard input once
// it has asked. The folder may be deeper than PATH_MAX.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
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

// What a sanitized program needs in its environment under a limit on
// processes: its leak check at the end stops the program from a thread of
// its own, which the limit may not allow, so the check is off there.
#if defined(__SANITIZE_ADDRESS__)
inline const std::string kUnderProcessLimit = "ASAN_OPTIONS=abort_on_error=1:detect_leaks=0";
#else
inline const std::string kUnderProcessLimit;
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
    long cpuSecondsLimit = -1;             // the soft RLIMIT_CPU (SIGXCPU when reached); -1: none
    long openFileLimit = -1;               // RLIMIT_NOFILE; -1: ours
    // RLIMIT_NPROC, which counts every process and thread of the user (the
    // superuser is not bound: see `asNobody`); -1: none.
    long processLimit = -1;
    std::vector<int> closedStreams{};      // of 0, 1, 2: closed when it starts (`prog >&-`)
    bool asNobody = false;                 // as the user nobody when we are root
    // The user and group `asNobody` takes on: nobody, or one no other program
    // runs as, whose process limit then counts this program's threads alone.
    uid_t unprivilegedUser = kNobody;
    // Sent once `signalWhen` says the run is where the test wants it...
    int signal = 0;
    std::function<bool()> signalWhen{};
    // ...or, when set, this is done to the program (by its process id) instead.
    std::function<void(pid_t)> stopAction{};
    // Standard output is no longer read once it has given this many bytes: the
    // reader is gone. 0: read to the end.
    std::size_t closeOutputAfter = 0;
    // Standard input a pipe: once `answerWhen` holds for what the program has
    // printed (standard output), `answer` is written to it and it is closed.
    std::function<bool(const std::string& output)> answerWhen{};
    std::string answer{};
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

// chdir, also to a folder whose path is longer than PATH_MAX: a step at a
// time, each shorter than the limit. Safe after fork.
inline bool changeDirectory(const std::string& path) {
    if (::chdir(path.c_str()) == 0) return true;
    if (errno != ENAMETOOLONG) return false;
    std::size_t start = 0;
    if (!path.empty() && path[0] == '/') {
        if (::chdir("/") != 0) return false;
        start = 1;
    }
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start && ::chdir(path.substr(start, end - start).c_str()) != 0) return false;
        start = end + 1;
    }
    return true;
}
}  // namespace program_run_detail

// Runs `program` in `folder`; standard output and error come through pipes,
// which no file size limit applies to.
inline ProgramEnd runProgramIn(const std::filesystem::path& program, const std::filesystem::path& folder,
                               const ProgramOptions& options) {
    int outputPipe[2], errorPipe[2], inputPipe[2] = {-1, -1};
    if (::pipe(outputPipe) != 0) return {};
    if (::pipe(errorPipe) != 0 || (options.answerWhen && ::pipe(inputPipe) != 0)) {
        for (const int pipeEnd : {outputPipe[0], outputPipe[1], errorPipe[0], errorPipe[1]}) ::close(pipeEnd);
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
        const int input = options.answerWhen ? inputPipe[0] : ::open(options.standardInput.c_str(), O_RDONLY);
        if (input < 0) ::_exit(126);
        ::dup2(input, STDIN_FILENO);
        ::dup2(outputPipe[1], STDOUT_FILENO);
        ::dup2(options.errorsInOutput ? outputPipe[1] : errorPipe[1], STDERR_FILENO);
        for (const int pipeEnd : {outputPipe[0], outputPipe[1], errorPipe[0], errorPipe[1], inputPipe[0], inputPipe[1]})
            if (pipeEnd >= 0) ::close(pipeEnd);
        // Nothing of ours (nor of whoever started the tests) stays open in it,
        // so a limit of open files means the same in every run.
        ::close_range(STDERR_FILENO + 1, ~0U, 0);
        if (!program_run_detail::changeDirectory(folder.string())) ::_exit(126);
        for (const std::string& setting : options.environment) ::putenv(const_cast<char*>(setting.c_str()));
        // The signals a test sends are the program's to handle, as from a shell.
        ::signal(SIGPIPE, SIG_DFL);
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
        if (options.cpuSecondsLimit >= 0) {
            const rlimit cpu{static_cast<rlim_t>(options.cpuSecondsLimit), RLIM_INFINITY};
            ::setrlimit(RLIMIT_CPU, &cpu);
        }
        if (options.ignoreFileSizeSignal) ::signal(SIGXFSZ, SIG_IGN);
        if (options.openFileLimit >= 0) {
            const rlimit files{static_cast<rlim_t>(options.openFileLimit), static_cast<rlim_t>(options.openFileLimit)};
            ::setrlimit(RLIMIT_NOFILE, &files);
        }
        if (options.processLimit >= 0) {
            const rlimit processes{static_cast<rlim_t>(options.processLimit),
                                   static_cast<rlim_t>(options.processLimit)};
            if (::setrlimit(RLIMIT_NPROC, &processes) != 0) ::_exit(126);
        }
        for (const int stream : options.closedStreams) ::close(stream);
        if (options.asNobody && ::geteuid() == 0) {
            const uid_t user = options.unprivilegedUser;
            if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0) ::_exit(126);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(outputPipe[1]);
    ::close(errorPipe[1]);
    if (inputPipe[0] >= 0) ::close(inputPipe[0]);
    if (child < 0) {
        for (const int pipeEnd : {outputPipe[0], errorPipe[0], inputPipe[1]})
            if (pipeEnd >= 0) ::close(pipeEnd);
        return end;
    }
    ::fcntl(outputPipe[0], F_SETFL, O_NONBLOCK);
    ::fcntl(errorPipe[0], F_SETFL, O_NONBLOCK);
    const auto deadline = std::chrono::steady_clock::now() + options.timeout;
    int status = 0;
    rusage usage{};
    for (;;) {
        if (outputPipe[0] >= 0) program_run_detail::drain(outputPipe[0], end.output);
        program_run_detail::drain(errorPipe[0], end.errors);
        if (options.closeOutputAfter > 0 && outputPipe[0] >= 0 && end.output.size() >= options.closeOutputAfter) {
            ::close(outputPipe[0]);
            outputPipe[0] = -1;
        }
        if (inputPipe[1] >= 0 && options.answerWhen(end.output)) {
            // A program that has ended meanwhile must not end the test by SIGPIPE.
            struct sigaction ignore {}, previous {};
            ignore.sa_handler = SIG_IGN;
            ::sigaction(SIGPIPE, &ignore, &previous);
            (void)!::write(inputPipe[1], options.answer.data(), options.answer.size());
            ::sigaction(SIGPIPE, &previous, nullptr);
            ::close(inputPipe[1]);
            inputPipe[1] = -1;
        }
        if (::wait4(child, &status, WNOHANG, &usage) == child) break;
        if ((options.signal != 0 || options.stopAction) && !end.signalSent && options.signalWhen &&
            options.signalWhen()) {
            if (options.stopAction) options.stopAction(child);
            else ::kill(child, options.signal);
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
    if (outputPipe[0] >= 0) program_run_detail::drain(outputPipe[0], end.output);
    program_run_detail::drain(errorPipe[0], end.errors);
    for (const int pipeEnd : {outputPipe[0], errorPipe[0], inputPipe[1]})
        if (pipeEnd >= 0) ::close(pipeEnd);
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

// Enter pressed once the program has printed `prompt`, and the temporary
// files `folder` holds at that moment, while the program waits, kept in
// `hiddenWhileWaiting`.
inline ProgramOptions enterOnceAsked(std::string prompt, std::filesystem::path folder,
                                     std::vector<std::string>& hiddenWhileWaiting) {
    ProgramOptions options;
    options.answerWhen = [prompt = std::move(prompt), folder = std::move(folder),
                          &hiddenWhileWaiting](const std::string& output) {
        if (output.find(prompt) == std::string::npos) return false;
        hiddenWhileWaiting = hiddenFilesIn(folder);
        return true;
    };
    options.answer = "\n";
    return options;
}

// Opens `folder` to every user, so a program run as nobody may write there.
inline void openToEveryone(const std::filesystem::path& folder) {
    std::filesystem::permissions(folder, std::filesystem::perms::all);
}

}  // namespace kestro::files::testing
