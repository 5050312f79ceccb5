#include "base/ReplacingFile.h"

#include "PositionedIoWindows.h"
#include "ReplacingFilePlatform.h"
#include "base/ExitCleanup.h"
#include "base/FileNameRule.h"
#include "base/WidePath.h"

#include <windows.h>

#include <filesystem>

namespace prospectra {

namespace replacingfile {

uint64_t processId() { return GetCurrentProcessId(); }

// The standard library's paths are wide on Windows: converted as every Win32 edge converts them.
std::filesystem::path systemPath(const std::string &path) { return widePath(path); }

std::string pathText(const std::filesystem::path &path) { return utf8Path(path.native()); }

// Kept in the form the file calls take, also for the exit cleanup, when it is too long without.
std::string fileCallForm(const std::string &path) { return utf8Path(wideFilePath(path)); }

// Shared for deletion, so that the exit cleanup can remove the file while it is still open.
NewFile createNew(const std::string &path, std::intptr_t &file) {
    const HANDLE created = CreateFileW(widePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                       nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created != INVALID_HANDLE_VALUE) {
        file = reinterpret_cast<std::intptr_t>(created);
        return NewFile::created;
    }
    const DWORD error = GetLastError();
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? NewFile::nameTaken : NewFile::failed;
}

size_t writeSome(std::intptr_t file, uint64_t offset, const char *data, size_t count) {
    OVERLAPPED at = overlappedAt(offset);
    DWORD n = 0;
    return WriteFile(handleOf(file), data, pieceOf(count), &n, &at) ? n : 0;
}

} // namespace replacingfile

// Windows has no unnamed files: the new file is always named. A target Windows would take for a device or
// for another name is not opened at all.
ReplacingFile::ReplacingFile(std::string target, bool) : m_target(std::move(target)) {
    if (!pathProblemHere(m_target))
        openNamed();
}

bool ReplacingFile::openUnnamed(const std::string &) { return false; }

bool ReplacingFile::linkUnnamed() { return false; }

void ReplacingFile::discard() {
    if (m_fd >= 0)
        CloseHandle(handleOf(m_fd));
    m_fd = -1;
    if (!m_temp.empty()) {
        DeleteFileW(widePath(m_temp).c_str());
        forgetAtExit(m_temp);
        m_temp.clear();
    }
}

// The rename replaces an existing target in one step; the held stop events cannot come between the
// rename and forgetting the name.
bool ReplacingFile::putInPlace() {
    bool done = CloseHandle(handleOf(m_fd)) != 0;
    m_fd = -1;
    const StopSignalsHeld held;
    done = done && MoveFileExW(widePath(m_temp).c_str(), wideFilePath(m_target).c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (done) {
        forgetAtExit(m_temp);
        m_temp.clear();
    }
    return done;
}

} // namespace prospectra
