#include "base/ExitCleanup.h"

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <vector>

namespace prospectra {

namespace {

// What the stop-signal handler reads: fixed slots that no allocation ever moves. A slot is shown to the
// handler (Live) only once its path is complete, and hidden only after it is forgotten. Claiming a slot is
// one atomic exchange, so that threads writing archives at once never share one.
constexpr size_t kSlots = 64;       // a run has a few files live at a time
constexpr size_t kPathBytes = 4096; // PATH_MAX: a longer path cannot be opened anyway
enum SlotState : int { Free, Filling, Live };

struct Slot {
    std::atomic<int> state{Free};
    char path[kPathBytes];
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots");

Slot g_slots[kSlots];

// Paths beyond the slots: still deleted at every end of the process but a stop signal. Never destroyed,
// so that the exit handler may still use them after other static objects are gone.
struct Overflow {
    std::mutex lock;
    std::vector<std::string> paths;
};
Overflow &overflow() {
    static auto *paths = new Overflow;
    return *paths;
}

bool holds(const Slot &slot, const std::string &path) {
    return slot.state.load() == Live && std::strcmp(slot.path, path.c_str()) == 0;
}

const int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kSignalSlots = 65;
struct sigaction g_before[kSignalSlots]; // what each stop signal did before our handler
std::terminate_handler g_previousTerminate = nullptr;

void removeAll() {
    for (Slot &slot : g_slots)
        if (slot.state.load() == Live) {
            unlink(slot.path);
            slot.state.store(Free);
        }
    std::lock_guard<std::mutex> held(overflow().lock);
    for (const std::string &path : overflow().paths)
        unlink(path.c_str());
    overflow().paths.clear();
}

[[noreturn]] void terminateAfterCleanup() {
    removeAll();
    if (g_previousTerminate)
        g_previousTerminate();
    std::abort();
}

// Only reads the slots and calls unlink, sigaction and raise, which are safe in a signal handler. A
// handler found before ours (another copy of this register in a shared library, or the program's own)
// runs next; otherwise the signal ends the process as it would have.
void removeOnSignal(int signalNumber, siginfo_t *info, void *context) {
    for (const Slot &slot : g_slots)
        if (slot.state.load() == Live)
            unlink(slot.path);
    const struct sigaction &before = g_before[signalNumber];
    if (before.sa_flags & SA_SIGINFO) {
        before.sa_sigaction(signalNumber, info, context);
    } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
        before.sa_handler(signalNumber);
    } else {
        signal(signalNumber, SIG_DFL);
        raise(signalNumber);
    }
}

void installSignalHandlers() {
    for (int signalNumber : kStopSignals) {
        struct sigaction current {};
        if (signalNumber >= kSignalSlots || sigaction(signalNumber, nullptr, &current) != 0)
            continue;
        if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN)
            continue;
        g_before[signalNumber] = current;
        struct sigaction ours {};
        ours.sa_sigaction = removeOnSignal;
        ours.sa_flags = SA_SIGINFO | (current.sa_flags & SA_RESTART);
        sigemptyset(&ours.sa_mask);
        sigaction(signalNumber, &ours, nullptr);
    }
}

// The handlers point into this code: when it lives in a shared library, that library must stay loaded
// until the process ends, whoever closes it.
void stayLoaded() {
    Dl_info self{};
    if (dladdr(reinterpret_cast<void *>(&stayLoaded), &self) != 0 && self.dli_fname)
        dlopen(self.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

void installHandlers() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        stayLoaded();
        overflow();
        std::atexit(removeAll);
        g_previousTerminate = std::set_terminate(terminateAfterCleanup);
        installSignalHandlers();
    });
}

} // namespace

void removeAtExit(const std::string &absolutePath) {
    installHandlers();
    for (const Slot &slot : g_slots)
        if (holds(slot, absolutePath))
            return;
    if (absolutePath.size() < kPathBytes)
        for (Slot &slot : g_slots) {
            int expected = Free;
            if (slot.state.compare_exchange_strong(expected, Filling)) {
                std::memcpy(slot.path, absolutePath.c_str(), absolutePath.size() + 1);
                slot.state.store(Live);
                return;
            }
        }
    std::lock_guard<std::mutex> held(overflow().lock);
    if (std::find(overflow().paths.begin(), overflow().paths.end(), absolutePath) == overflow().paths.end())
        overflow().paths.push_back(absolutePath);
}

void forgetAtExit(const std::string &absolutePath) {
    for (Slot &slot : g_slots)
        if (holds(slot, absolutePath)) {
            slot.state.store(Free);
            return;
        }
    std::lock_guard<std::mutex> held(overflow().lock);
    std::erase(overflow().paths, absolutePath);
}

size_t pathsRemovedAtExit() {
    size_t count = 0;
    for (const Slot &slot : g_slots)
        count += slot.state.load() == Live ? 1 : 0;
    std::lock_guard<std::mutex> held(overflow().lock);
    return count + overflow().paths.size();
}

StopSignalsHeld::StopSignalsHeld() {
    sigset_t stop;
    sigemptyset(&stop);
    for (int signalNumber : kStopSignals)
        sigaddset(&stop, signalNumber);
    pthread_sigmask(SIG_BLOCK, &stop, &m_previous);
}

StopSignalsHeld::~StopSignalsHeld() {
    pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}

} // namespace prospectra
