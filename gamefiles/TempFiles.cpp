#include "gamefiles/TempFiles.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

#include "gamefiles/DiskFiles.h"

namespace tempfiles {

namespace {

std::terminate_handler g_previousTerminate = nullptr;

// What the stop-signal handler reads: fixed slots that no allocation ever moves. A slot is shown to the
// handler (inUse) only once its path is complete, and hidden only after its file is gone.
constexpr size_t kSlots = 64;       // a run has one or two files live at a time
constexpr size_t kPathBytes = 4096; // PATH_MAX: a longer path cannot be opened anyway

struct Slot {
    volatile std::sig_atomic_t inUse;
    char path[kPathBytes];
};

Slot g_slots[kSlots];

// Files beyond the slots: still deleted at every end of the process but a stop signal. Never destroyed,
// so that the exit handler may still use it after other static objects are gone.
std::vector<std::string> &overflow() {
    static auto *names = new std::vector<std::string>;
    return *names;
}

bool holds(const Slot &slot, const std::string &path) {
    return slot.inUse && std::strcmp(slot.path, path.c_str()) == 0;
}

bool liveAlready(const std::string &path) {
    for (const Slot &slot : g_slots)
        if (holds(slot, path))
            return true;
    return std::find(overflow().begin(), overflow().end(), path) != overflow().end();
}

void hide(Slot &slot) {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slot.inUse = 0;
}

void removeAll() {
    for (Slot &slot : g_slots)
        if (slot.inUse) {
            gamefiles::removeFile(slot.path);
            hide(slot);
        }
    for (const std::string &path : overflow())
        gamefiles::removeFile(path);
    overflow().clear();
}

[[noreturn]] void terminateAfterCleanup() {
    removeAll();
    if (g_previousTerminate)
        g_previousTerminate();
    std::abort();
}

// A run stopped from outside (Ctrl+C, the batch window closed, kill) must not leave its files either.
// The handler only reads the slots and calls unlink, signal and raise, which are safe in a signal
// handler; it then lets the signal end the process as it would have.
const int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void removeOnSignal(int signalNumber) {
    for (const Slot &slot : g_slots)
        if (slot.inUse)
            unlink(slot.path);
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

void installSignalHandlers() {
    for (int signalNumber : kStopSignals) {
        struct sigaction current {};
        // A handler someone else installed (or an ignored signal) stays as it is.
        if (sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
            continue;
        struct sigaction ours {};
        ours.sa_handler = removeOnSignal;
        sigemptyset(&ours.sa_mask);
        sigaction(signalNumber, &ours, nullptr);
    }
}

void installHandlers() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    overflow();
    std::atexit(removeAll);
    g_previousTerminate = std::set_terminate(terminateAfterCleanup);
    installSignalHandlers();
}

} // namespace

std::string track(const std::string &name) {
    installHandlers();
    std::string path = gamefiles::currentDirectory() + "/" + name;
    if (liveAlready(path))
        return path;
    if (path.size() < kPathBytes)
        for (Slot &slot : g_slots)
            if (!slot.inUse) {
                std::memcpy(slot.path, path.c_str(), path.size() + 1);
                std::atomic_signal_fence(std::memory_order_seq_cst);
                slot.inUse = 1;
                return path;
            }
    overflow().push_back(path);
    return path;
}

void release(const std::string &absolutePath) {
    gamefiles::removeFile(absolutePath);
    for (Slot &slot : g_slots)
        if (holds(slot, absolutePath)) {
            hide(slot);
            return;
        }
    std::erase(overflow(), absolutePath);
}

size_t liveCount() {
    size_t count = overflow().size();
    for (const Slot &slot : g_slots)
        count += slot.inUse ? 1 : 0;
    return count;
}

} // namespace tempfiles
