#include "batch/StopRequest.h"

#include <windows.h>

#include <signal.h>

namespace prospectra {

namespace {

// The console's handlers are plain functions: the one request that lives receives the events.
std::atomic<StopRequest *> g_current{nullptr};

// Ctrl+C and Ctrl+Break ask to stop once; asked again, the event goes on to the next handlers (the one that
// removes half-written files, then the system's, which ends the process). A closed window or an ending
// session ends the process however the handler answers, within seconds: it goes on to them at once.
BOOL WINAPI onConsoleEvent(DWORD event) {
    StopRequest *current = g_current.load();
    if (!current)
        return FALSE;
    const bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
    const bool first = !current->requested();
    current->request(interrupt ? SIGINT : SIGTERM);
    return interrupt && first ? TRUE : FALSE;
}

} // namespace

StopRequest::StopRequest() : m_previous{} {
    g_current.store(this);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

StopRequest::~StopRequest() {
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    g_current.store(nullptr);
}

void StopRequest::watch() {}

void keepRunningWhenOutputCloses() {}

} // namespace prospectra
