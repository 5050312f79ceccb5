#include "base/ExitCleanup.h"

#include "ExitCleanupPlatform.h"

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

namespace prospectra {

namespace {

const int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kSignalSlots = 65;
struct sigaction g_before[kSignalSlots]; // what each stop signal did before our handler

// Only reads the slots and calls unlink, sigaction and raise, which are safe in a signal handler. A
// handler found before ours (another copy of this register in a shared library, or the program's own)
// runs next; otherwise the signal ends the process as it would have.
void removeOnSignal(int signalNumber, siginfo_t *info, void *context) {
    exitcleanup::removeLiveFiles();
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

} // namespace

void exitcleanup::removeFile(const char *path) { unlink(path); }

void exitcleanup::installStopHandlers() {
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
void exitcleanup::keepModuleLoaded() {
    Dl_info self{};
    if (dladdr(reinterpret_cast<void *>(&exitcleanup::keepModuleLoaded), &self) != 0 && self.dli_fname)
        dlopen(self.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

static_assert(sizeof(sigset_t) <= 128, "StopSignalsHeld keeps a signal mask");

StopSignalsHeld::StopSignalsHeld() {
    sigset_t stop;
    sigemptyset(&stop);
    for (int signalNumber : kStopSignals)
        sigaddset(&stop, signalNumber);
    pthread_sigmask(SIG_BLOCK, &stop, reinterpret_cast<sigset_t *>(m_previous));
}

StopSignalsHeld::~StopSignalsHeld() {
    pthread_sigmask(SIG_SETMASK, reinterpret_cast<const sigset_t *>(m_previous), nullptr);
}

} // namespace prospectra
