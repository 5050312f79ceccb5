#include "archives/TempFiles.h"

#include <cstdlib>
#include <exception>
#include <set>

#include "archives/Platform.h"

namespace tempfiles {

namespace {

std::terminate_handler g_previousTerminate = nullptr;

// Never destroyed, so that the exit handler may still use it after other static objects are gone.
std::set<std::string> &live() {
    static auto *names = new std::set<std::string>;
    return *names;
}

void removeAll() {
    for (const std::string &path : live())
        platform::removeFile(path);
    live().clear();
}

[[noreturn]] void terminateAfterCleanup() {
    removeAll();
    if (g_previousTerminate)
        g_previousTerminate();
    std::abort();
}

void installHandlers() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    live();
    std::atexit(removeAll);
    g_previousTerminate = std::set_terminate(terminateAfterCleanup);
}

} // namespace

std::string track(const std::string &name) {
    installHandlers();
    std::string path = platform::currentDirectory() + "/" + name;
    live().insert(path);
    return path;
}

void release(const std::string &absolutePath) {
    platform::removeFile(absolutePath);
    live().erase(absolutePath);
}

size_t liveCount() { return live().size(); }

} // namespace tempfiles
