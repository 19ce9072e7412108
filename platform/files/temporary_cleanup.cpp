#include "platform/files/temporary_cleanup.hpp"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/files/stop_signals.hpp"

namespace kestro::files {

namespace {

// More temporary files than any program writes at once.
constexpr int kSlots = 64;
// The longest file name the system takes (NAME_MAX), with its end mark.
constexpr std::size_t kNameSize = NAME_MAX + 1;
// Room for a stop line: its opening, the longest signal name and the line's ends.
constexpr std::size_t kLineSize = 128;

// A slot's life: free, then claimed by the thread that fills or empties it,
// then live; a stop takes a live slot for itself before it reads it, so no
// thread rewrites a slot the stop is reading.
enum SlotState : int { kFree = 0, kClaimed = 1, kLive = 2, kTakenByStop = 3 };

struct Slot {
    std::atomic<int> state{kFree};
    int folder = -1;                // the folder, opened O_PATH
    std::atomic<int> keptFile{-1};  // a kept file opened for its stop line, once it exists
    char name[kNameSize];
    char keptName[kNameSize];  // empty: the file is removed on a stop
};

Slot g_slots[kSlots];

// The program's stop state: the number of StopsHeldBack alive, and the flag of
// a stop under way. Stop causes: a signal's number, or kClosedWindow.
constexpr int kStopping = 1 << 30;
constexpr int kClosedWindow = -1;
std::atomic<int> g_state{0};
std::atomic<int> g_pendingCause{0};  // the first stop asked for
std::atomic<int> g_closedWindowExitCode{1};

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free atomics");

// Everything below until the handler is safe in a signal handler: atomics,
// fstat, pread, write, renameat, unlinkat, sigaction, sigprocmask, raise,
// pause and _exit.

void appendText(char* line, std::size_t& length, const char* text) {
    while (*text != '\0' && length + 2 < kLineSize) line[length++] = *text++;
}

// " Run stopped ...\n", as the report's other lines are written.
std::size_t stopLine(int cause, char (&line)[kLineSize]) {
    std::size_t length = 0;
    line[length++] = ' ';
    if (cause == kClosedWindow) {
        appendText(line, length, std::string_view(kClosedWindowStop).data());
    } else {
        appendText(line, length, kSignalStopOpening);
        const char* name = stopSignalName(cause);
        appendText(line, length, name != nullptr ? name : "");
    }
    line[length++] = '\n';
    return length;
}

// A kept file ends with the stop line, on a line of its own.
void appendStopLine(int file, const char* line, std::size_t length) {
    struct stat status {};
    if (::fstat(file, &status) == 0 && status.st_size > 0) {
        char last = '\n';
        if (::pread(file, &last, 1, status.st_size - 1) == 1 && last != '\n') (void)!::write(file, "\n", 1);
    }
    (void)!::write(file, line, length);
}

bool holdsSomething(int file) {
    struct stat status {};
    return ::fstat(file, &status) == 0 && status.st_size > 0;
}

void stopSignalSet(sigset_t& set) {
    ::sigemptyset(&set);
    for (const int signalNumber : stopSignals()) ::sigaddset(&set, signalNumber);
}

[[noreturn]] void waitForTheEnd() {
    for (;;) ::pause();
}

// Empties every live slot, then ends the program as `cause` says.
[[noreturn]] void endBy(int cause) {
    char line[kLineSize];
    const std::size_t length = stopLine(cause, line);
    for (Slot& slot : g_slots) {
        int expected = kLive;
        if (!slot.state.compare_exchange_strong(expected, kTakenByStop)) continue;
        const int kept = slot.keptFile.load();
        if (slot.keptName[0] != '\0' && kept >= 0) {
            appendStopLine(kept, line, length);
            // Never an empty report in place of the earlier one.
            if (holdsSomething(kept) && ::renameat(slot.folder, slot.name, slot.folder, slot.keptName) == 0) continue;
        }
        ::unlinkat(slot.folder, slot.name, 0);
    }
    if (cause != kClosedWindow) {
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        ::sigemptyset(&standard.sa_mask);
        ::sigaction(cause, &standard, nullptr);
        sigset_t only;
        ::sigemptyset(&only);
        ::sigaddset(&only, cause);
        // Delivered now with its default action: the program ends as the
        // signal says.
        ::raise(cause);
        ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
        ::_exit(128 + cause);
    }
    ::_exit(g_closedWindowExitCode.load());
}

// Asks for a stop: made here and now unless files are being put in place,
// in which case the last StopsHeldBack makes it; never returns when made.
void askForStop(int cause) {
    int none = 0;
    g_pendingCause.compare_exchange_strong(none, cause);
    int state = 0;
    if (g_state.compare_exchange_strong(state, kStopping)) endBy(g_pendingCause.load());
    // Another thread is making a stop already.
    if ((state & kStopping) != 0) waitForTheEnd();
}

extern "C" void onStopSignal(int signalNumber) {
    const int savedErrno = errno;
    askForStop(signalNumber);
    errno = savedErrno;
}

void installHandlers() {
    struct sigaction handler {};
    handler.sa_handler = onStopSignal;
    // A second stop signal waits until the first one's cleaning is done; a
    // stop held back lets the interrupted calls go on.
    stopSignalSet(handler.sa_mask);
    handler.sa_flags = SA_RESTART;
    for (const int signalNumber : stopSignals()) {
        struct sigaction current {};
        if (::sigaction(signalNumber, nullptr, &current) != 0) continue;
        const bool standard = (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL;
        if (standard) ::sigaction(signalNumber, &handler, nullptr);
    }
}

// A stop made from ordinary code: no stop signal may interrupt it on this
// thread, or that signal's handler would wait for it for ever.
void blockStopSignals() {
    sigset_t set;
    stopSignalSet(set);
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

bool copyName(const std::string& name, char (&target)[kNameSize]) {
    if (name.size() >= kNameSize) return false;
    std::memcpy(target, name.c_str(), name.size() + 1);
    return true;
}

}  // namespace

TemporaryName::TemporaryName(const std::filesystem::path& path, const std::filesystem::path& keptAs) {
    static const bool installed = (installHandlers(), true);
    (void)installed;
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    for (int i = 0; i < kSlots; ++i) {
        Slot& slot = g_slots[i];
        int expected = kFree;
        if (!slot.state.compare_exchange_strong(expected, kClaimed)) continue;
        slot.keptFile.store(-1);
        const bool named = copyName(path.filename().string(), slot.name) &&
                           copyName(keptAs.empty() ? std::string() : keptAs.filename().string(), slot.keptName);
        slot.folder = named ? ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC) : -1;
        if (slot.folder < 0) {
            slot.state.store(kFree);
            return;
        }
        slot.state.store(kLive);
        m_slot = i;
        return;
    }
}

void TemporaryName::created() {
    if (m_slot < 0) return;
    Slot& slot = g_slots[m_slot];
    if (slot.keptName[0] != '\0') {
        // Its own open file, appending: the stop line goes after everything
        // written, whatever the writer's position. Read too, to see whether
        // the last line is whole.
        int appending = ::openat(slot.folder, slot.name, O_RDWR | O_APPEND | O_CLOEXEC);
        if (appending < 0) appending = ::openat(slot.folder, slot.name, O_WRONLY | O_APPEND | O_CLOEXEC);
        slot.keptFile.store(appending);
    }
    if (!stopHasBegun()) return;
    // A stop on another thread may have passed this slot before the file existed.
    int expected = kLive;
    if (slot.state.compare_exchange_strong(expected, kClaimed)) ::unlinkat(slot.folder, slot.name, 0);
    waitForTheEnd();
}

void TemporaryName::release() {
    if (m_slot < 0) return;
    Slot& slot = g_slots[m_slot];
    int expected = kLive;
    // A slot a stop has taken stays its own: the program is ending.
    if (slot.state.compare_exchange_strong(expected, kClaimed)) {
        if (const int kept = slot.keptFile.exchange(-1); kept >= 0) ::close(kept);
        ::close(slot.folder);
        slot.folder = -1;
        slot.state.store(kFree);
    }
    m_slot = -1;
}

bool stopHasBegun() { return (g_state.load() & kStopping) != 0; }

void stopForClosedWindow(int exitCode) {
    blockStopSignals();
    g_closedWindowExitCode.store(exitCode);
    askForStop(kClosedWindow);
    // Files are being put in place: the stop is made once they are.
    waitForTheEnd();
}

StopsHeldBack::StopsHeldBack() {
    for (;;) {
        int state = g_state.load();
        if ((state & kStopping) != 0) waitForTheEnd();
        if (g_state.compare_exchange_weak(state, state + 1)) return;
    }
}

StopsHeldBack::~StopsHeldBack() {
    if (g_state.fetch_sub(1) - 1 != 0 || g_pendingCause.load() == 0) return;
    blockStopSignals();
    int state = 0;
    if (g_state.compare_exchange_strong(state, kStopping)) endBy(g_pendingCause.load());
    waitForTheEnd();
}

}  // namespace kestro::files
