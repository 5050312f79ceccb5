#pragma once
// Ctrl-C, SIGTERM and SIGHUP (the terminal or session closed) as a request to stop: the batch finishes the
// maps it is on, starts no other, and writes what it has. While one lives, the three signals are held in
// every thread of the process (threads started later inherit the mask) and a watching thread takes them; a
// second signal ends the process at once, as the signal would have without us.
#include <signal.h>

#include <atomic>
#include <thread>

namespace prospectra {

class StopRequest {
public:
    StopRequest();
    ~StopRequest();
    StopRequest(const StopRequest &) = delete;
    StopRequest &operator=(const StopRequest &) = delete;

    bool requested() const { return m_signal.load() != 0; }
    // The signal that asked to stop, or 0.
    int signal() const { return m_signal.load(); }
    // Asks to stop as the signal would have, unless a signal asked first.
    void request(int signal);

private:
    void watch();

    sigset_t m_previous;
    std::atomic<int> m_signal{0};
    std::atomic<bool> m_ending{false};
    std::thread m_watcher;
};

} // namespace prospectra
