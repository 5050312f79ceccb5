/*
 * Finds files on disk from DOS-style paths. Both lookups turn the path into a real one through
 * resolve(), and describe() then adds the native path and the size. A path that leads nowhere
 * gives no file or an empty list, not an error.
 */
#include "gamefiles/DiskFiles.h"

#include "base/PathIgnoringCase.h"
#include "base/SystemPath.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace prospectra {

namespace {

// Where a DOS-style path leads: from the root it starts with (a separator; on Windows also a drive),
// otherwise from the current directory; "*" and "?" act as wildcards in every component.
std::optional<fs::path> resolve(std::string_view dosPath, prospectra::EntryKind last) {
    const prospectra::PathStart start = prospectra::pathStart(dosPath);
    std::vector<std::string> parts = prospectra::pathComponents(dosPath.substr(start.length));
    prospectra::PathWalk walk = prospectra::walkIgnoringCase(start.root, parts, last, prospectra::Wildcards::on);
    // Every component must be found: with two parts and only the first matched, 1 < 2 gives none
    // rather than the folder reached so far.
    if (walk.found < parts.size())
        return std::nullopt;
    return walk.path;
}

FoundFile describe(const fs::path &directory, const std::string &name) {
    // The parent of a one-component relative path is empty, so "." stands in for it.
    FoundFile found{name, prospectra::pathText((directory.empty() ? fs::path(".") : directory) / prospectra::filePath(name)), 0};
    std::error_code ec;
    uintmax_t size = fs::file_size(prospectra::filePath(found.nativePath), ec);
    // A size that cannot be read counts as 0; the file is still reported.
    found.size = ec ? 0 : size;
    return found;
}

} // namespace

std::optional<FoundFile> findFirstFile(const std::string &dosPath) {
    // Without components resolve() has nothing to miss and would return its starting point as the
    // file.
    if (prospectra::pathComponents(dosPath).empty())
        return std::nullopt;
    std::optional<fs::path> file = resolve(dosPath, prospectra::EntryKind::file);
    if (!file)
        return std::nullopt;
    return describe(file->parent_path(), prospectra::pathText(file->filename()));
}

std::vector<FoundFile> listFiles(const std::string &dosDirectory, const std::string &pattern) {
    std::optional<fs::path> directory = resolve(dosDirectory, prospectra::EntryKind::directory);
    std::vector<FoundFile> files;
    if (!directory)
        return files;
    for (const prospectra::FolderEntry &entry : prospectra::sortedEntries(*directory))
        if (!entry.directory && prospectra::wildcardMatch(pattern, entry.name))
            files.push_back(describe(*directory, entry.name));
    return files;
}

} // namespace prospectra
