#include "base/ReplacingFile.h"

#include "base/ExitCleanup.h"
#include "base/FileNameRule.h"
#include "base/WidePath.h"

#include <windows.h>

#include <filesystem>
#include <random>

namespace prospectra {

namespace {

HANDLE handleOf(std::intptr_t file) { return reinterpret_cast<HANDLE>(file); }

// A name beside target that nobody is likely to hold: a leftover of an earlier crash, or another
// process writing the same target, only makes the next try pick another.
std::string uniqueSibling(const std::string &target) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 random{std::random_device{}() ^ (uint64_t(GetCurrentProcessId()) << 32)};
    std::string name = target + ".";
    for (int k = 0; k < 10; ++k)
        name += kLetters[random() % (sizeof kLetters - 1)];
    return name + ".part";
}

std::string absolute(const std::string &path) {
    std::error_code failed;
    const std::filesystem::path whole = std::filesystem::absolute(std::filesystem::u8path(path), failed);
    if (failed)
        return path;
    const std::u8string text = whole.u8string();
    return std::string(text.begin(), text.end());
}

constexpr int kNameTries = 100; // each try a fresh random name: only a folder refusing new files ends them

} // namespace

// Windows has no unnamed files: the new file is always named, and shared for deletion so that the exit
// cleanup can remove it while it is still open.
// A target Windows would take for a device or for another name is not opened at all.
ReplacingFile::ReplacingFile(std::string target, bool) : m_target(std::move(target)) {
    if (!pathProblemHere(m_target))
        openNamed();
}

bool ReplacingFile::openUnnamed(const std::string &) { return false; }

bool ReplacingFile::linkUnnamed() { return false; }

bool ReplacingFile::openNamed() {
    for (int n = 0; n < kNameTries; ++n) {
        // Kept in the form the file calls take, also for the exit cleanup, when it is too long without.
        const std::string name = utf8Path(wideFilePath(absolute(uniqueSibling(m_target))));
        const StopSignalsHeld held;
        HANDLE file = CreateFileW(widePath(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                  nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            m_fd = reinterpret_cast<std::intptr_t>(file);
            m_temp = name;
            removeAtExit(m_temp);
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return false;
}

ReplacingFile::~ReplacingFile() { discard(); }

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

bool ReplacingFile::writeAt(uint64_t offset, const void *data, size_t count) {
    const auto *in = static_cast<const char *>(data);
    while (!m_failed && m_fd >= 0 && count > 0) {
        OVERLAPPED at{};
        at.Offset = DWORD(offset);
        at.OffsetHigh = DWORD(offset >> 32);
        const DWORD asked = count > 0x40000000 ? 0x40000000 : DWORD(count);
        DWORD n = 0;
        if (!WriteFile(handleOf(m_fd), in, asked, &n, &at) || n == 0) {
            m_failed = true;
            break;
        }
        in += n;
        offset += n;
        count -= n;
        if (offset > m_end)
            m_end = offset;
    }
    return !m_failed && m_fd >= 0;
}

// The rename replaces an existing target in one step; the held stop events cannot come between the
// rename and forgetting the name.
bool ReplacingFile::commit() {
    if (m_fd < 0 || m_failed) {
        discard();
        return false;
    }
    bool done = CloseHandle(handleOf(m_fd)) != 0;
    m_fd = -1;
    {
        const StopSignalsHeld held;
        done = done && MoveFileExW(widePath(m_temp).c_str(), wideFilePath(m_target).c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        if (done) {
            forgetAtExit(m_temp);
            m_temp.clear();
        }
    }
    discard();
    return done;
}

} // namespace prospectra
