#include "batch/StopRequest.h"

#include <signal.h>

#include <cerrno>
#include <ctime>

namespace prospectra {

namespace {

sigset_t stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

} // namespace

static_assert(sizeof(sigset_t) <= 128, "StopRequest keeps a signal mask");

StopRequest::StopRequest() {
    const sigset_t set = stopSignals();
    pthread_sigmask(SIG_BLOCK, &set, reinterpret_cast<sigset_t *>(m_previous));
    m_watcher = std::thread([this] { watch(); });
}

StopRequest::~StopRequest() {
    m_ending = true;
    m_watcher.join();
    pthread_sigmask(SIG_SETMASK, reinterpret_cast<const sigset_t *>(m_previous), nullptr);
}

// Wakes every tenth of a second to see whether the run has ended, so that no signal of our own is needed
// to end the watch.
void StopRequest::watch() {
    const sigset_t set = stopSignals();
    const timespec tenth{0, 100'000'000};
    while (!m_ending.load()) {
        const int number = sigtimedwait(&set, nullptr, &tenth);
        if (number <= 0)
            continue;
        int none = 0;
        if (m_signal.compare_exchange_strong(none, number))
            continue;
        // Asked twice: the signal's own way, through whatever handler the process has (the one that
        // removes half-written files), or the default end.
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        raise(number);
    }
}

void keepRunningWhenOutputCloses() { signal(SIGPIPE, SIG_IGN); }

} // namespace prospectra
