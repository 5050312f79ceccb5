#pragma once
// Ctrl-C, SIGTERM and SIGHUP (the terminal or session closed) as a request to stop: the batch finishes the
// maps it is on, starts no other, and writes what it has. While one lives, the three signals are held in
// every thread of the process (threads started later inherit the mask) and a watching thread takes them; a
// second signal ends the process at once, as the signal would have without us. On Windows the console's
// Ctrl+C and Ctrl+Break count as SIGINT, a closed window or an ending session as SIGTERM.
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
    void request(int signal) {
        int none = 0;
        m_signal.compare_exchange_strong(none, signal);
    }

private:
    void watch();

    // What the process held before, as the system keeps it (a signal mask on POSIX systems).
    alignas(8) unsigned char m_previous[128];
    std::atomic<int> m_signal{0};
    std::atomic<bool> m_ending{false};
    std::thread m_watcher;
};

// A closed standard output (the batch piped into "head") must not end the run: the writes fail, the
// progress goes unseen, and the maps are still surveyed and recorded. POSIX systems end a process that
// writes into a closed pipe unless it asks otherwise; Windows only fails the write.
void keepRunningWhenOutputCloses();

} // namespace prospectra
