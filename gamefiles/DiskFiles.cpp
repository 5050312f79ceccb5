#include "gamefiles/DiskFiles.h"

#include "base/AsciiCase.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace gamefiles {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool hasWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

std::vector<std::string> splitComponents(std::string_view path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (isSeparator(c)) {
            if (!part.empty())
                parts.push_back(std::move(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(std::move(part));
    return parts;
}

std::string join(const std::string &base, const std::string &name) {
    if (base.empty())
        return name;
    return base.back() == '/' ? base + name : base + "/" + name;
}

struct Entry {
    std::string name;
    bool directory;
};

// The entries of a directory sorted by name; empty when it cannot be read.
std::vector<Entry> sortedEntries(const std::string &directory) {
    std::vector<Entry> entries;
    std::error_code ec;
    fs::directory_iterator it(directory.empty() ? "." : directory, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        entries.push_back({it->path().filename().string(), it->is_directory(typeError)});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry &a, const Entry &b) { return a.name < b.name; });
    return entries;
}

bool existsAs(const std::string &path, bool directory) {
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status))
        return false;
    return fs::is_directory(status) == directory;
}

// The name on disk that one component stands for inside base: the exact name when it exists, otherwise the
// first name in sorted order that matches without regard to case (with wildcards).
std::optional<std::string> resolveComponent(const std::string &base, const std::string &component,
                                            bool directory) {
    if (component == "." || component == "..")
        return directory ? std::optional<std::string>(component) : std::nullopt;
    if (!hasWildcard(component) && existsAs(join(base, component), directory))
        return component;
    for (const Entry &entry : sortedEntries(base))
        if (entry.directory == directory && wildcardMatch(component, entry.name))
            return entry.name;
    return std::nullopt;
}

std::optional<std::string> resolveDirectoryParts(bool absolute, const std::vector<std::string> &parts,
                                                 size_t count) {
    std::string base = absolute ? "/" : "";
    for (size_t i = 0; i < count; ++i) {
        std::optional<std::string> name = resolveComponent(base, parts[i], true);
        if (!name)
            return std::nullopt;
        base = join(base, *name);
    }
    return base;
}

FoundFile describe(const std::string &directory, const std::string &name) {
    FoundFile found{name, join(directory.empty() ? "." : directory, name), 0};
    std::error_code ec;
    uintmax_t size = fs::file_size(found.nativePath, ec);
    found.size = ec ? 0 : size;
    return found;
}

} // namespace

bool wildcardMatch(std::string_view pattern, std::string_view name) {
    // Iterative match with one backtrack point: linear in practice, never exponential.
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || base::lowerAscii(pattern[p]) == base::lowerAscii(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::optional<FoundFile> findFirstFile(const std::string &dosPath) {
    std::vector<std::string> parts = splitComponents(dosPath);
    if (parts.empty())
        return std::nullopt;
    bool absolute = isSeparator(dosPath.front());
    std::optional<std::string> directory = resolveDirectoryParts(absolute, parts, parts.size() - 1);
    if (!directory)
        return std::nullopt;
    std::optional<std::string> name = resolveComponent(*directory, parts.back(), false);
    if (!name)
        return std::nullopt;
    return describe(*directory, *name);
}

std::vector<FoundFile> listFiles(const std::string &dosDirectory, const std::string &pattern) {
    std::vector<std::string> parts = splitComponents(dosDirectory);
    bool absolute = !dosDirectory.empty() && isSeparator(dosDirectory.front());
    std::optional<std::string> directory = resolveDirectoryParts(absolute, parts, parts.size());
    std::vector<FoundFile> files;
    if (!directory)
        return files;
    for (const Entry &entry : sortedEntries(*directory))
        if (!entry.directory && wildcardMatch(pattern, entry.name))
            files.push_back(describe(*directory, entry.name));
    return files;
}

std::string executableDirectory() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().string();
}

std::string currentDirectory() {
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    return ec ? std::string(".") : here.string();
}

bool removeFile(const std::string &nativePath) {
    std::error_code ec;
    return fs::remove(nativePath, ec);
}

} // namespace gamefiles
