#pragma once
// One of the built programs run in a folder for a test, as a user would
// start it (no shell, standard input empty): its exit code or the signal
// that ended it, what it printed, whether it ended within a time limit, and
// the most memory it held. A test may limit the size of the files it writes,
// ignore SIGXFSZ (so a write past the limit fails as on a full disk), set
// other resource limits (processes, memory), run it as an unprivileged user
// (nobody), send it a signal once the run is where the test wants it, and
// answer on its standard input once it has printed what the test waits for.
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
#include <utility>
#include <vector>

namespace kestro::files::testing {

// The user and group nobody, which the superuser's tests take on to meet
// file permissions.
inline constexpr uid_t kNobody = 65534;

// Sanitizers hold shadow memory of their own, so a program's memory is only
// measured in an ordinary build.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kMemoryIsMeasured = false;
#else
inline constexpr bool kMemoryIsMeasured = true;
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
    long fileSizeLimit = -1;               // bytes, RLIMIT_FSIZE; -1: none
    bool ignoreFileSizeSignal = false;     // SIGXFSZ ignored: the write fails with EFBIG
    long addressSpaceLimit = -1;           // bytes, RLIMIT_AS; -1: none (sanitizers need far more)
    // RLIMIT_NPROC, which counts every process and thread of the user (the
    // superuser is not bound: see `asNobody`); -1: none.
    long processLimit = -1;
    bool asNobody = false;                 // as the user nobody when we are root
    // The user and group `asNobody` takes on: nobody, or one no other program
    // runs as, whose process limit then counts this program's threads alone.
    uid_t unprivilegedUser = kNobody;
    // Sent once `signalWhen` says the run is where the test wants it.
    int signal = 0;
    std::function<bool()> signalWhen{};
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
    int inputPipe[2] = {-1, -1};
    if (options.answerWhen && ::pipe(inputPipe) != 0) {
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
        const int input = options.answerWhen ? inputPipe[0] : ::open("/dev/null", O_RDONLY);
        if (input < 0) ::_exit(126);
        ::dup2(input, STDIN_FILENO);
        if (options.answerWhen) {
            ::close(inputPipe[0]);
            ::close(inputPipe[1]);
        }
        ::dup2(outputPipe[1], STDOUT_FILENO);
        ::dup2(options.errorsInOutput ? outputPipe[1] : errorPipe[1], STDERR_FILENO);
        for (const int pipeEnd : {outputPipe[0], outputPipe[1], errorPipe[0], errorPipe[1]}) ::close(pipeEnd);
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        for (const std::string& setting : options.environment) ::putenv(const_cast<char*>(setting.c_str()));
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (options.fileSizeLimit >= 0) {
            const rlimit size{static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &size);
        }
        if (options.ignoreFileSizeSignal) ::signal(SIGXFSZ, SIG_IGN);
        for (const auto& [resource, limit] : {std::pair{RLIMIT_AS, options.addressSpaceLimit},
                                              std::pair{RLIMIT_NPROC, options.processLimit}}) {
            const rlimit value{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
            if (limit >= 0 && ::setrlimit(resource, &value) != 0) ::_exit(126);
        }
        if (options.asNobody && ::geteuid() == 0) {
            const uid_t user = options.unprivilegedUser;
            if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0) ::_exit(126);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(outputPipe[1]);
    ::close(errorPipe[1]);
    if (options.answerWhen) ::close(inputPipe[0]);
    if (child < 0) {
        ::close(outputPipe[0]);
        ::close(errorPipe[0]);
        if (options.answerWhen) ::close(inputPipe[1]);
        return end;
    }
    bool inputSent = !options.answerWhen;
    ::fcntl(outputPipe[0], F_SETFL, O_NONBLOCK);
    ::fcntl(errorPipe[0], F_SETFL, O_NONBLOCK);
    const auto deadline = std::chrono::steady_clock::now() + options.timeout;
    int status = 0;
    rusage usage{};
    for (;;) {
        program_run_detail::drain(outputPipe[0], end.output);
        program_run_detail::drain(errorPipe[0], end.errors);
        if (!inputSent && options.answerWhen(end.output)) {
            // A child that ended meanwhile leaves the pipe without a reader: no SIGPIPE here.
            const sighandler_t previous = ::signal(SIGPIPE, SIG_IGN);
            [[maybe_unused]] const ssize_t written = ::write(inputPipe[1], options.answer.data(), options.answer.size());
            ::signal(SIGPIPE, previous);
            ::close(inputPipe[1]);
            inputSent = true;
        }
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
    if (!inputSent) ::close(inputPipe[1]);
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
