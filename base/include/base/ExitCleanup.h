#pragma once
// Files that must not outlive the process that made them: half-written pictures and archives. Whatever is
// recorded here and not forgotten is deleted when the process ends: at a normal end, at std::exit, when
// std::terminate runs for an exception nobody caught, and when a stop signal (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT) ends it. A handler that was there before ours still runs, after the files are gone; an ignored
// signal stays ignored. On Windows the console's stop events (Ctrl+C, Ctrl+Break, a closed window) are the
// stop signals.
#include <cstddef>
#include <string>

namespace prospectra {

// Records a file by its absolute path; to be called before the file is written (or while the stop
// signals are held), so that no way out of the process leaves it behind. Recording a path twice is
// recording it once.
void removeAtExit(const std::string &absolutePath);
// Forgets a recorded path; the file itself is left as it is.
void forgetAtExit(const std::string &absolutePath);
// How many paths are recorded now.
size_t pathsRemovedAtExit();

// While one lives, the stop signals wait for this thread: a file created and recorded, or renamed and
// forgotten, inside its lifetime is never caught half-way by one.
class StopSignalsHeld {
public:
    StopSignalsHeld();
    ~StopSignalsHeld();
    StopSignalsHeld(const StopSignalsHeld &) = delete;
    StopSignalsHeld &operator=(const StopSignalsHeld &) = delete;

private:
    // What the thread held before, as the system keeps it (a signal mask on POSIX systems).
    alignas(8) unsigned char m_previous[128];
};

} // namespace prospectra
