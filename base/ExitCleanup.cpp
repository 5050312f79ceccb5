#include "base/ExitCleanup.h"

#include "ExitCleanupPlatform.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <vector>

namespace prospectra {

namespace {

// What the stop handler reads: fixed slots that no allocation ever moves. A slot is shown to the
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

std::terminate_handler g_previousTerminate = nullptr;

void removeAll() {
    for (Slot &slot : g_slots)
        if (slot.state.load() == Live) {
            exitcleanup::removeFile(slot.path);
            slot.state.store(Free);
        }
    std::lock_guard<std::mutex> held(overflow().lock);
    for (const std::string &path : overflow().paths)
        exitcleanup::removeFile(path.c_str());
    overflow().paths.clear();
}

[[noreturn]] void terminateAfterCleanup() {
    removeAll();
    if (g_previousTerminate)
        g_previousTerminate();
    std::abort();
}

void installHandlers() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        exitcleanup::keepModuleLoaded();
        overflow();
        std::atexit(removeAll);
        g_previousTerminate = std::set_terminate(terminateAfterCleanup);
        exitcleanup::installStopHandlers();
    });
}

} // namespace

void exitcleanup::removeLiveFiles() {
    for (const Slot &slot : g_slots)
        if (slot.state.load() == Live)
            removeFile(slot.path);
}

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

} // namespace prospectra
