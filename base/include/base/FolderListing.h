#pragma once
// A folder's entries, listed by the system's own calls: on Windows the C run-time's listing cuts a path
// longer than 260 characters and may then list another folder, so there the listing takes the long-path
// form instead.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace prospectra {

enum class ListedType { file, directory, other };

struct ListedEntry {
    std::string name;  // UTF-8
    ListedType type;   // what a link leads to; other also when that cannot be told
    bool link;         // a symbolic link (on Windows, any reparse point)
};

// The entries of folder ("" is the current one) in the order the system gives, without "." and "..".
// error is set when the folder cannot be listed (whole); the entries listed up to then are returned.
std::vector<ListedEntry> listFolder(const std::filesystem::path &folder, std::error_code &error);

} // namespace prospectra
