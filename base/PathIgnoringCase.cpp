/*
 * Finds files and folders whose names differ from the asked ones in ASCII case or match a
 * wildcard. A path is split into components and walked from a start folder, each one looked up in
 * the folder reached so far. An exact name of the right kind wins without a listing. Otherwise the
 * folder's entries are tried in sorted order and the first match is taken, so the choice does not
 * depend on the order in which the system lists them.
 */
#include "base/PathIgnoringCase.h"

#include "base/AsciiCase.h"
#include "base/FolderListing.h"
#include "base/SystemPath.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace prospectra {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool isStep(std::string_view name) { return name == "." || name == ".."; }

bool namesNoEntry(std::string_view name)
{
    return name.empty() || isStep(name) || std::any_of(name.begin(), name.end(), isSeparator);
}

bool hasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

bool isKind(bool directory, EntryKind kind)
{
    return kind == EntryKind::any || directory == (kind == EntryKind::directory);
}

bool existsAs(const fs::path &path, EntryKind kind)
{
    std::error_code error;
    // The link itself is looked at here, so a broken link exists; the status below follows it, and
    // it then counts as no directory.
    if (!fs::exists(fs::symlink_status(path, error)))
        return false;
    return isKind(fs::is_directory(fs::status(path, error)), kind);
}

} // namespace

bool wildcardMatch(std::string_view pattern, std::string_view name)
{
    // Iterative match with one backtrack point: linear in practice, never exponential.
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // The star first stands for nothing. On a later mismatch it takes one more character
            // and matching restarts behind it: for *b against ab, b fails on a, the star takes a,
            // and b matches.
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || lowerAscii(pattern[p]) == lowerAscii(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, and only stars can match the nothing that is left.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// Empty components are dropped, so /a//b and a/b give the same parts; whether the path was
// absolute is lost here.
std::vector<std::string> pathComponents(std::string_view path)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (!isSeparator(c))
            part += c;
        else if (!part.empty())
            parts.push_back(std::exchange(part, {}));
    }
    if (!part.empty())
        parts.push_back(std::move(part));
    return parts;
}

std::vector<FolderEntry> sortedEntries(const fs::path &folder)
{
    std::vector<FolderEntry> entries;
    std::error_code error;
    for (ListedEntry &entry : listFolder(folder, error))
        entries.push_back({std::move(entry.name), entry.type == ListedType::directory});
    std::sort(entries.begin(), entries.end(), [](const FolderEntry &a, const FolderEntry &b) { return a.name < b.name; });
    return entries;
}

std::optional<std::string> entryIgnoringCase(const fs::path &folder, std::string_view name, EntryKind kind,
                                             Wildcards wildcards)
{
    if (namesNoEntry(name))
        return std::nullopt;
    const bool pattern = wildcards == Wildcards::on && hasWildcard(name);
    // The exact name costs one look at the disk instead of a listing of the folder.
    if (!pattern && existsAs(folder / filePath(name), kind))
        return std::string(name);
    for (const FolderEntry &entry : sortedEntries(folder)) {
        const bool matches = pattern ? wildcardMatch(name, entry.name) : sameIgnoringAsciiCase(name, entry.name);
        if (matches && isKind(entry.directory, kind))
            return entry.name;
    }
    return std::nullopt;
}

PathWalk walkIgnoringCase(const fs::path &start, const std::vector<std::string> &components, EntryKind last,
                          Wildcards wildcards)
{
    PathWalk walk{start, 0};
    for (; walk.found < components.size(); ++walk.found) {
        const std::string &component = components[walk.found];
        // Components before the last must be directories, or the walk could not go on into them.
        const EntryKind kind = walk.found + 1 == components.size() ? last : EntryKind::directory;
        // Steps are added as they stand because the lookup refuses them. When a file is wanted
        // last, a step goes to that lookup and so ends the walk.
        if (isStep(component) && kind != EntryKind::file) {
            walk.path /= filePath(component);
            continue;
        }
        const std::optional<std::string> name = entryIgnoringCase(walk.path, component, kind, wildcards);
        if (!name)
            break;
        walk.path /= filePath(*name);
    }
    // What was not found is added as the caller spelled it, so the path is complete either way;
    // found below the number of components tells that the walk stopped early.
    for (size_t i = walk.found; i < components.size(); ++i)
        walk.path /= filePath(components[i]);
    return walk;
}

} // namespace prospectra
