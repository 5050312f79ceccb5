#include "base/FileAccess.h"

#include "FileAccessPlatform.h"
#include "PositionedIoWindows.h"
#include "base/FileNameRule.h"
#include "base/WidePath.h"

#include <windows.h>

namespace prospectra {

ReadOnlyFile::~ReadOnlyFile()
{
    if (m_fd >= 0)
        CloseHandle(handleOf(m_fd));
}

bool ReadOnlyFile::open(const std::string &path)
{
    // Others may read, write, rename or delete it meanwhile, as on POSIX systems; a folder does not open.
    HANDLE file = CreateFileW(wideFilePath(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size) || size.QuadPart < 0) {
        CloseHandle(file);
        return false;
    }
    m_fd = reinterpret_cast<std::intptr_t>(file);
    m_size = uint64_t(size.QuadPart);
    return true;
}

size_t fileaccess::readSome(std::intptr_t file, uint64_t offset, char *buffer, size_t count)
{
    OVERLAPPED at = overlappedAt(offset);
    DWORD n = 0;
    return ReadFile(handleOf(file), buffer, pieceOf(count), &n, &at) ? n : 0;
}

std::optional<FileTimes> fileSizeAndTime(const std::string &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(wideFilePath(path).c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    // Windows counts 100-nanosecond steps from 1601.
    constexpr int64_t kStepsFrom1601To1970 = 116444736000000000;
    const int64_t steps = int64_t((uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime);
    return FileTimes{(uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow, (steps - kStepsFrom1601To1970) * 100};
}

Appended appendInOneWrite(const std::string &path, const std::string &bytes)
{
    if (pathProblemHere(path))
        return Appended::notOpened; // a device's name, or one Windows would change
    // Opened for appending only, each write lands at the end as one piece, whoever else appends.
    HANDLE file = CreateFileW(wideFilePath(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return Appended::notOpened;
    DWORD written = 0;
    const bool whole = bytes.size() <= 0xFFFFFFFFu && WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
                       written == bytes.size();
    return CloseHandle(file) && whole ? Appended::whole : Appended::notWhole;
}

} // namespace prospectra
