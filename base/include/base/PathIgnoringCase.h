#pragma once
// Paths of the original platform found on a file system that tells case apart. The game's files and the
// folders recorded for it name entries without regard to case; on disk the entry may be spelt in any case.
//
// One rule for every lookup: the entry spelt exactly as asked when it exists, otherwise the first entry in
// byte order that matches without regard to ASCII case, so that every run picks the same one of several.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prospectra {

// What a looked-up entry must be. Kinds follow symbolic links; a link that leads nowhere counts as a file.
enum class EntryKind { any, file, directory };

// Whether "*" (any run of bytes) and "?" (one byte) in a looked-up name stand for other bytes.
enum class Wildcards { off, on };

// Wildcard match, ASCII letters compared without regard to case.
bool wildcardMatch(std::string_view pattern, std::string_view name);

// The components of a path written with "\" or "/" (or both) as separators; empty ones dropped.
std::vector<std::string> pathComponents(std::string_view path);

// Where a path given as text starts: the root it names, and how many of its bytes name it. A leading
// separator names the root ("/"; on Windows the current drive's); on Windows "C:\" and "C:" name a drive
// too. A relative path has an empty root and length 0.
struct PathStart {
    std::filesystem::path root;
    size_t length = 0;
};
PathStart pathStart(std::string_view path);

struct FolderEntry {
    std::string name;
    bool directory = false;
};

// The entries of a folder ("" is the current one) sorted by the bytes of their names; empty when it
// cannot be read.
std::vector<FolderEntry> sortedEntries(const std::filesystem::path &folder);

// The name on disk of the entry of folder that name stands for. A name that is empty, "." or "..", or
// holds a separator stands for no entry: a lookup never leaves its folder.
std::optional<std::string> entryIgnoringCase(const std::filesystem::path &folder, std::string_view name,
                                             EntryKind kind = EntryKind::any,
                                             Wildcards wildcards = Wildcards::off);

// Where components lead from start, each looked up in turn: folders but for the last, which is of kind
// last. "." and ".." are steps of the path, taken as they are, where a folder is looked for. The walk
// stops at the first component it cannot find; the rest are appended as given, so that the path still
// says where the entry was expected.
struct PathWalk {
    std::filesystem::path path;
    std::size_t found = 0; // the components found; all of them when found == the number asked for
};
PathWalk walkIgnoringCase(const std::filesystem::path &start, const std::vector<std::string> &components,
                          EntryKind last = EntryKind::any, Wildcards wildcards = Wildcards::off);

} // namespace prospectra
