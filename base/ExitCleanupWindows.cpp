#include "base/ExitCleanup.h"

#include "ExitCleanupPlatform.h"

#include <windows.h>

#include <mutex>

namespace prospectra {

namespace {

// The console runs its stop handlers on a thread of their own: a thread inside StopSignalsHeld holds them
// off through this lock until its file is created and recorded, or renamed and forgotten.
std::recursive_mutex &heldLock() {
    static auto *lock = new std::recursive_mutex; // never destroyed: a handler may run during exit
    return *lock;
}

// Every stop event the console sends ends the process once the handlers are through (FALSE hands it on
// to the next handler, in the end the system's, which exits).
BOOL WINAPI removeOnStop(DWORD) {
    const std::lock_guard<std::recursive_mutex> held(heldLock());
    exitcleanup::removeLiveFiles();
    return FALSE;
}

} // namespace

void exitcleanup::removeFile(const char *path) {
    // No allocation: the path is converted on the stack.
    wchar_t wide[4100];
    const int count = MultiByteToWideChar(CP_UTF8, 0, path, -1, wide, int(sizeof wide / sizeof wide[0]));
    if (count > 0)
        DeleteFileW(wide);
}

void exitcleanup::keepModuleLoaded() {
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCWSTR>(&removeOnStop), &self);
}

// Installed when the program starts (or the DLL holding this code is loaded), not with the first file: the
// console asks the handler installed last first, so a program's own, installed later (the batch's, which
// lets the maps under way finish), decides whether the event ends the process; this one, asked after it,
// removes the files only on the way out.
void exitcleanup::installStopHandlers() {}

namespace {

const bool g_stopHandlerInstalled = [] {
    exitcleanup::keepModuleLoaded();
    return SetConsoleCtrlHandler(removeOnStop, TRUE) != 0;
}();

} // namespace

StopSignalsHeld::StopSignalsHeld() : m_previous{} { heldLock().lock(); }

StopSignalsHeld::~StopSignalsHeld() { heldLock().unlock(); }

} // namespace prospectra
