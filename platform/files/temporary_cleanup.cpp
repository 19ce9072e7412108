#include "platform/files/temporary_cleanup.hpp"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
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

// A thread, for the marks it leaves on slots: the address of a variable of
// its own, which a signal handler reads without a system call.
thread_local char t_identity;
std::uintptr_t thisThread() { return reinterpret_cast<std::uintptr_t>(&t_identity); }

// One temporary file in the list a stop empties. Its states, who moves it
// from one to another, and what each promises:
//   kFree        nobody's. A thread claims it by naming itself in `owner`
//                (0 -> itself, by compare-exchange), then moves it to kBusy
//                and looks whether a stop has begun (if so, it frees it and
//                waits for the end).
//   kBusy        its owner fills it and creates the file, or removes the file
//                or has put it in place. Only the owner moves it on, to kLive
//                or to kFree (and then clears `owner`). A stop waits until it
//                leaves kBusy, unless the owner is the stop's own thread (the
//                signal came in the middle: the stop takes it and cleans up
//                by name).
//   kLive        the file exists as `name` in `folder` (or may exist: a thread
//                that waits for the end hands its busy slots over as live);
//                a kept file's appending descriptor, once open, is in
//                `keptFile`. The owner takes it back (kLive -> kBusy) to
//                remove it or once it is in place; a stop takes it
//                (kLive -> kTakenByStop).
//   kTakenByStop the stop's until the program ends: no other thread touches
//                it, and its owner, should it try, waits for the end.
// `writer` names the thread writing to a kept file at that moment (0: none).
// A writer marks it and then looks whether a stop has begun; a stop flags
// itself and then looks at the slots: so one of them always sees the other,
// and a stop that has taken a kept file waits for a write under way (unless
// on its own thread, which the signal interrupted) before its line.
enum SlotState : int { kFree = 0, kBusy = 1, kLive = 2, kTakenByStop = 3 };

struct Slot {
    std::atomic<int> state{kFree};
    std::atomic<std::uintptr_t> owner{0};
    std::atomic<std::uintptr_t> writer{0};
    std::atomic<int> folder{-1};    // the folder, opened O_PATH
    std::atomic<int> keptFile{-1};  // a kept file opened for its stop line, once it exists
    char name[kNameSize];
    char keptName[kNameSize];  // empty: the file is removed on a stop
};

Slot g_slots[kSlots];

// The program's stop state: the number of StopsHeldBack alive, and the flag of
// a stop under way (a stop is made only when none is alive, and no new one
// starts once it is under way). Stop causes: a signal's number, or kClosedWindow.
constexpr int kStopping = 1 << 30;
constexpr int kClosedWindow = -1;
std::atomic<int> g_state{0};
std::atomic<int> g_pendingCause{0};  // the first stop asked for
std::atomic<int> g_closedWindowExitCode{1};

// This thread's StopsHeldBack, and what puts its set back should it abort.
thread_local int t_heldHere = 0;
thread_local void (*t_undo)(void*) = nullptr;
thread_local void* t_undoContext = nullptr;

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<std::uintptr_t>::is_always_lock_free,
              "the signal handler needs lock-free atomics");

// Everything below until the handler is safe in a signal handler: atomics,
// fstat, pread, write, ftruncate, openat, renameat, unlinkat, nanosleep,
// sigaction, pthread_sigmask, raise, pause and _exit.

// A short wait for another thread to finish what it does to a file.
void nap() {
    const timespec pause{0, 100'000};
    ::nanosleep(&pause, nullptr);
}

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

// Where the last line of the file's first `size` bytes starts (a line cut
// short counts as one): just after the line end before it, or 0.
off_t lastLineStart(int file, off_t size) {
    off_t end = size;
    char last = 0;
    if (::pread(file, &last, 1, size - 1) == 1 && last == '\n') end = size - 1;
    char block[512];
    while (end > 0) {
        const off_t from = end > off_t(sizeof block) ? end - off_t(sizeof block) : 0;
        if (::pread(file, block, std::size_t(end - from), from) != end - from) return 0;
        for (off_t i = end - from; i > 0; --i)
            if (block[i - 1] == '\n') return from + i;
        end = from;
    }
    return 0;
}

// A kept file ends with the stop line, on a line of its own. Where the whole
// line does not fit (the file-size limit, a full disk), none of it stays and
// the file is cut back a line at a time, a line cut short first, until it does.
void appendStopLine(int file, const char* line, std::size_t length) {
    struct stat status {};
    if (::fstat(file, &status) != 0) return;
    off_t size = status.st_size;
    char text[kLineSize + 1];
    for (;;) {
        std::size_t count = 0;
        char last = '\n';
        if (size > 0 && ::pread(file, &last, 1, size - 1) != 1) last = '\n';
        if (last != '\n') text[count++] = '\n';
        std::memcpy(text + count, line, length);
        count += length;
        const ssize_t written = ::write(file, text, count);
        if (written == ssize_t(count)) return;
        if (written < 0 && errno == EINTR) continue;
        if (size == 0) {
            (void)!::ftruncate(file, 0);
            return;
        }
        size = lastLineStart(file, size);
        if (::ftruncate(file, size) != 0) return;
    }
}

bool holdsSomething(int file) {
    struct stat status {};
    return ::fstat(file, &status) == 0 && status.st_size > 0;
}

void stopSignalSet(sigset_t& set) {
    ::sigemptyset(&set);
    for (const int signalNumber : stopSignals()) ::sigaddset(&set, signalNumber);
}

// This thread will never go on: what it was doing to a file is handed to the
// stop (its busy slots as live ones, its write as ended), then it waits.
[[noreturn]] void waitForTheEnd() {
    const std::uintptr_t me = thisThread();
    for (Slot& slot : g_slots) {
        std::uintptr_t writing = me;
        slot.writer.compare_exchange_strong(writing, 0);
        if (slot.owner.load() != me) continue;
        int busy = kBusy;
        slot.state.compare_exchange_strong(busy, kLive);
    }
    for (;;) ::pause();
}

// Takes a slot for the stop, once no other thread is busy with it; false
// for a slot that holds no file.
bool takeForStop(Slot& slot, std::uintptr_t me) {
    for (;;) {
        int state = slot.state.load();
        if (state == kBusy && slot.owner.load() != me) {
            nap();
            continue;
        }
        if (state != kBusy && state != kLive) return false;
        if (slot.state.compare_exchange_strong(state, kTakenByStop)) return true;
    }
}

// Removes the slot's file, or, for a kept one, ends it with the stop line and
// puts it in place.
void cleanUp(Slot& slot, const char* line, std::size_t length, std::uintptr_t me) {
    const int folder = slot.folder.load();
    if (folder < 0) return;
    if (slot.keptName[0] != '\0') {
        for (std::uintptr_t writing = slot.writer.load(); writing != 0 && writing != me; writing = slot.writer.load())
            nap();
        int kept = slot.keptFile.load();
        // Handed over before its descriptor was stored: by name, and only a file.
        if (kept < 0) {
            kept = ::openat(folder, slot.name, O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            struct stat status {};
            if (kept >= 0 && (::fstat(kept, &status) != 0 || !S_ISREG(status.st_mode))) kept = -1;
        }
        if (kept >= 0) {
            appendStopLine(kept, line, length);
            // Never an empty report in place of the earlier one.
            if (holdsSomething(kept) && ::renameat(folder, slot.name, folder, slot.keptName) == 0) return;
        }
    }
    ::unlinkat(folder, slot.name, 0);
}

// Empties every slot that holds a file, then ends the program as `cause` says.
[[noreturn]] void endBy(int cause) {
    char line[kLineSize];
    const std::size_t length = stopLine(cause, line);
    const std::uintptr_t me = thisThread();
    for (Slot& slot : g_slots)
        if (takeForStop(slot, me)) cleanUp(slot, line, length, me);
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
// `mayReturn` false: the caller cannot go on (an abort), so it waits.
void askForStop(int cause, bool mayReturn = true) {
    int none = 0;
    g_pendingCause.compare_exchange_strong(none, cause);
    int state = 0;
    if (g_state.compare_exchange_strong(state, kStopping)) endBy(g_pendingCause.load());
    // Another thread is making a stop already, or the abort waits for the set.
    if ((state & kStopping) != 0 || !mayReturn) waitForTheEnd();
}

// This thread aborts while it puts a set in place: it cannot finish, so once
// other threads' sets are in place (no new one starts), it puts its own
// back and makes the stop.
[[noreturn]] void abortWhileHolding() {
    int none = 0;
    g_pendingCause.compare_exchange_strong(none, SIGABRT);
    if ((g_state.fetch_or(kStopping) & kStopping) != 0) waitForTheEnd();
    while ((g_state.load() & ~kStopping) > t_heldHere) nap();
    if (t_undo != nullptr) t_undo(t_undoContext);
    endBy(g_pendingCause.load());
}

extern "C" void onStopSignal(int signalNumber, siginfo_t* info, void*) {
    const int savedErrno = errno;
    // abort() and std::terminate raise SIGABRT in the thread itself, and the
    // thread never goes on: abort() ends the program as soon as this returns.
    const bool ownAbort =
        signalNumber == SIGABRT && info != nullptr && info->si_code == SI_TKILL && info->si_pid == ::getpid();
    if (ownAbort && t_heldHere > 0) abortWhileHolding();
    askForStop(signalNumber, !ownAbort);
    errno = savedErrno;
}

void installHandlers() {
    struct sigaction handler {};
    handler.sa_sigaction = onStopSignal;
    // A second stop signal waits until the first one's cleaning is done; a
    // stop held back lets the interrupted calls go on.
    stopSignalSet(handler.sa_mask);
    handler.sa_flags = SA_RESTART | SA_SIGINFO;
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

// The owner lets the slot go: kBusy -> kFree.
void freeSlot(Slot& slot) {
    if (const int kept = slot.keptFile.exchange(-1); kept >= 0) ::close(kept);
    if (const int folder = slot.folder.exchange(-1); folder >= 0) ::close(folder);
    slot.state.store(kFree);
    slot.owner.store(0);
}

}  // namespace

TemporaryName::TemporaryName(const std::filesystem::path& path, const std::filesystem::path& keptAs) {
    static const bool installed = (installHandlers(), true);
    (void)installed;
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    for (int i = 0; i < kSlots; ++i) {
        Slot& slot = g_slots[i];
        std::uintptr_t nobody = 0;
        if (!slot.owner.compare_exchange_strong(nobody, thisThread())) continue;
        slot.state.store(kBusy);
        // A stop that began before may have passed this slot while it was
        // free: the file must not be made.
        if (stopHasBegun()) {
            freeSlot(slot);
            waitForTheEnd();
        }
        const bool named = copyName(path.filename().string(), slot.name) &&
                           copyName(keptAs.empty() ? std::string() : keptAs.filename().string(), slot.keptName);
        slot.folder.store(named ? ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC) : -1);
        if (slot.folder.load() < 0) {
            freeSlot(slot);
            return;
        }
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
        int appending = ::openat(slot.folder.load(), slot.name, O_RDWR | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
        if (appending < 0)
            appending = ::openat(slot.folder.load(), slot.name, O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
        slot.keptFile.store(appending);
    }
    slot.state.store(kLive);
    // A stop that began meanwhile has waited for this slot and now takes it.
    if (stopHasBegun()) waitForTheEnd();
}

bool TemporaryName::beginWrite() {
    if (m_slot < 0) return !stopHasBegun();
    Slot& slot = g_slots[m_slot];
    slot.writer.store(thisThread());
    if (!stopHasBegun()) return true;
    slot.writer.store(0);
    return false;
}

void TemporaryName::endWrite() {
    if (m_slot >= 0) g_slots[m_slot].writer.store(0);
}

void TemporaryName::takeBack() {
    if (m_slot < 0) return;
    Slot& slot = g_slots[m_slot];
    int live = kLive;
    if (slot.state.compare_exchange_strong(live, kBusy)) return;
    if (live == kTakenByStop) waitForTheEnd();
}

void TemporaryName::release() {
    if (m_slot < 0) return;
    Slot& slot = g_slots[m_slot];
    int state = kLive;
    // A slot a stop has taken stays its own: the program is ending.
    if (slot.state.compare_exchange_strong(state, kBusy) || state == kBusy) freeSlot(slot);
    m_slot = -1;
}

bool stopHasBegun() { return (g_state.load() & kStopping) != 0; }

void waitForTheStop() { waitForTheEnd(); }

void stopForClosedWindow(int exitCode) {
    blockStopSignals();
    g_closedWindowExitCode.store(exitCode);
    askForStop(kClosedWindow);
    // Files are being put in place: the stop is made once they are.
    waitForTheEnd();
}

StopsHeldBack::StopsHeldBack(void (*undoOnAbort)(void*), void* context)
    : m_outerUndo(t_undo), m_outerContext(t_undoContext) {
    // Counted here first: an abort on this thread from now on knows it holds stops back.
    ++t_heldHere;
    if (undoOnAbort != nullptr) {
        t_undo = undoOnAbort;
        t_undoContext = context;
    }
    for (;;) {
        int state = g_state.load();
        if ((state & kStopping) != 0) waitForTheEnd();
        if (g_state.compare_exchange_weak(state, state + 1)) return;
    }
}

StopsHeldBack::~StopsHeldBack() {
    // Nothing left to undo on an abort from here on.
    t_undo = m_outerUndo;
    t_undoContext = m_outerContext;
    const int left = g_state.fetch_sub(1) - 1;
    --t_heldHere;
    if (left != 0 || g_pendingCause.load() == 0) return;
    blockStopSignals();
    int state = 0;
    if (g_state.compare_exchange_strong(state, kStopping)) endBy(g_pendingCause.load());
    waitForTheEnd();
}

}  // namespace kestro::files
