/*
 * Lists a folder by searching it for every name, and turns each find into a UTF-8 name, a type and
 * a link mark. Errors come back through the parameter, beside whatever entries were read before
 * them. The entries keep the order of the search.
 */
#include "base/FolderListing.h"

#include "base/SystemPath.h"
#include "base/WidePath.h"

#include <windows.h>

namespace prospectra {

namespace {

// What a link leads to: the attributes of the entry's target, asked for by its path.
ListedType typeOf(const std::wstring &folder, const WIN32_FIND_DATAW &found)
{
    DWORD attributes = found.dwFileAttributes;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        attributes = GetFileAttributesW(wideFilePath(utf8Path(folder + L"\\" + found.cFileName)).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return ListedType::other;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return ListedType::directory;
    return attributes & FILE_ATTRIBUTE_DEVICE ? ListedType::other : ListedType::file;
}

} // namespace

std::vector<ListedEntry> listFolder(const std::filesystem::path &folder, std::error_code &error)
{
    std::vector<ListedEntry> entries;
    error.clear();
    std::wstring wide = wideFilePath(folder.empty() ? std::string(".") : pathText(folder));
    while (wide.size() > 1 && (wide.back() == L'\\' || wide.back() == L'/') && wide[wide.size() - 2] != L':')
        wide.pop_back();
    const std::wstring pattern = wide + (wide.ends_with(L"\\") || wide.ends_with(L"/") ? L"*" : L"\\*");
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    // Only a drive's root can be empty of even "." and "..".
    if (search == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND)
        return entries;
    if (search == INVALID_HANDLE_VALUE) {
        error = std::error_code(int(GetLastError()), std::system_category());
        return entries;
    }
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            entries.push_back({utf8Path(name), typeOf(wide, found), (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
    } while (FindNextFileW(search, &found));
    // FindNextFileW returns false at the end as well as on failure. Only the last error tells them
    // apart, and it must be read before FindClose, which may change it.
    if (GetLastError() != ERROR_NO_MORE_FILES)
        error = std::error_code(int(GetLastError()), std::system_category());
    FindClose(search);
    return entries;
}

} // namespace prospectra
