#include "archives/TempFiles.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>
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

// A run stopped from outside (Ctrl+C, the batch window closed, kill) must not leave its files either.
// Only unlink is called here, which is safe in a signal handler; the handler then lets the signal end the
// process as it would have.
const int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void removeOnSignal(int signalNumber) {
    for (const std::string &path : live())
        unlink(path.c_str());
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
    live();
    std::atexit(removeAll);
    g_previousTerminate = std::set_terminate(terminateAfterCleanup);
    installSignalHandlers();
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
