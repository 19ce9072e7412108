#include "platform/files/temporary_cleanup.hpp"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <string>
#include <system_error>

namespace kestro::files {

namespace {

// More temporary files than any program writes at once.
constexpr int kSlots = 64;
// The longest absolute name the system takes (PATH_MAX), with its end mark.
constexpr std::size_t kLongestName = 4096;

constexpr std::array kCleanedSignals = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};

// A slot's life: free, then claimed by the thread that fills or empties it,
// then live; the handler takes a live slot for itself before it reads the
// name, so no thread rewrites a name the handler is reading.
enum SlotState : int { kFree = 0, kClaimed = 1, kLive = 2, kTakenBySignal = 3 };

struct Slot {
    std::atomic<int> state{kFree};
    char name[kLongestName];
};

Slot g_slots[kSlots];

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free slot states");

// Only what is safe in a signal handler: atomics, unlink, sigaction, raise.
extern "C" void removeTemporariesAndDie(int signalNumber) {
    for (Slot& slot : g_slots) {
        int expected = kLive;
        if (slot.state.compare_exchange_strong(expected, kTakenBySignal)) ::unlink(slot.name);
    }
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    ::sigemptyset(&standard.sa_mask);
    ::sigaction(signalNumber, &standard, nullptr);
    // Delivered with the default action as soon as the handler returns and
    // the signal is no longer blocked: the program ends as the signal says.
    ::raise(signalNumber);
}

void installHandlers() {
    struct sigaction handler {};
    handler.sa_handler = removeTemporariesAndDie;
    ::sigemptyset(&handler.sa_mask);
    // A second signal waits until the first one's cleaning is done.
    for (const int signalNumber : kCleanedSignals) ::sigaddset(&handler.sa_mask, signalNumber);
    for (const int signalNumber : kCleanedSignals) {
        struct sigaction current {};
        if (::sigaction(signalNumber, nullptr, &current) != 0) continue;
        const bool standard = (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL;
        if (standard) ::sigaction(signalNumber, &handler, nullptr);
    }
}

}  // namespace

TemporaryName::TemporaryName(const std::filesystem::path& path) {
    static const bool installed = (installHandlers(), true);
    (void)installed;
    std::error_code error;
    const std::string name = std::filesystem::absolute(path, error).string();
    if (error || name.size() >= kLongestName) return;
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (!g_slots[i].state.compare_exchange_strong(expected, kClaimed)) continue;
        std::memcpy(g_slots[i].name, name.c_str(), name.size() + 1);
        g_slots[i].state.store(kLive);
        m_slot = i;
        return;
    }
}

void TemporaryName::release() {
    if (m_slot < 0) return;
    int expected = kLive;
    // A slot the handler has taken stays its own: the program is ending.
    if (g_slots[m_slot].state.compare_exchange_strong(expected, kClaimed)) g_slots[m_slot].state.store(kFree);
    m_slot = -1;
}

}  // namespace kestro::files
