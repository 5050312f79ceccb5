/*
 * Converts between UTF-8 and wide strings, each time asking for the length first and then filling
 * a buffer of that size. A conversion that fails gives an empty string.
 */
#include "base/WidePath.h"

#include <windows.h>

namespace prospectra {

std::wstring widePath(const std::string &utf8) {
    if (utf8.empty())
        return {};
    const int count = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(size_t(count > 0 ? count : 0), L'\0');
    if (count > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), count);
    return wide;
}

std::wstring wideFilePath(const std::string &utf8) {
    std::wstring wide = widePath(utf8);
    // 248 rather than 260: a folder's name must leave room for an 8.3 file name in it.
    constexpr size_t kLongestPlain = MAX_PATH - 12;
    if (wide.size() < kLongestPlain || wide.starts_with(L"\\\\?\\") || wide.starts_with(L"\\\\.\\"))
        return wide;
    // Windows does not resolve relative parts or forward slashes behind \\?\, so the path is made
    // full first. This size includes the terminating null; the length from the second call does
    // not.
    const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return wide;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    // The current folder can change between the two calls and make the path outgrow the buffer.
    if (length == 0 || length >= size)
        return wide;
    full.resize(length);
    // \\server\share\f becomes \\?\UNC\server\share\f.
    if (full.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

std::string utf8Path(const std::wstring &wide) {
    if (wide.empty())
        return {};
    const int count = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(size_t(count > 0 ? count : 0), '\0');
    if (count > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), count, nullptr, nullptr);
    return utf8;
}

} // namespace prospectra
