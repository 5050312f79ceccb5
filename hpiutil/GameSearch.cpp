#include "hpiutil/GameSearch.h"

#include "base/GameArchives.h"
#include "base/RegistryFile.h"

#include "hpiutil/ArchiveFile.h"
#include "hpiutil/FileAccess.h"
#include "hpiutil/SteamLibraries.h"
#include "hpiutil/WineRegistry.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace hpiutil {

namespace {

// Wine keeps the machine hive's keys relative to HKEY_LOCAL_MACHINE; a 32-bit installer in a 64-bit
// prefix writes below Wow6432Node.
// Wine matches key names without regard to case.
constexpr std::string_view kUninstallKeys[] = {
    base::kGameKeyPath,
    "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Total Annihilation",
};

// A fresh prefix's system.reg is one or two MiB; the keys are written sorted, and the uninstall keys come
// before the large System tree, so a prefix swollen by many programs still has them within this.
constexpr uint64_t kMaxSystemRegBytes = uint64_t(8) << 20;
// The library list names a few folders and the applications in each: kilobytes.
constexpr uint64_t kMaxLibraryListBytes = uint64_t(1) << 20;

std::string environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

// At most limit bytes from the start of a regular file; a cut file ends at its last complete line.
std::string readLines(const fs::path &path, uint64_t limit)
{
    ReadOnlyFile file;
    if (!file.open(path.string()))
        return {};
    bool cut = file.size() > limit;
    std::string text(cut ? limit : file.size(), '\0');
    if (!text.empty() && !file.readAt(0, text.data(), text.size()))
        return {};
    if (cut) {
        size_t lastLineEnd = text.rfind('\n');
        text.resize(lastLineEnd == std::string::npos ? 0 : lastLineEnd + 1);
    }
    return text;
}

// The entry of folder named name without regard to case: the exact name when it exists, otherwise the
// first match in byte order, so that every run picks the same one.
std::optional<fs::path> childIgnoringCase(const fs::path &folder, const std::string &name)
{
    std::error_code error;
    if (fs::exists(folder / name, error))
        return folder / name;
    std::optional<std::string> best;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string candidate = it->path().filename().string();
        if (sameNameIgnoringCase(candidate, name) && (!best || candidate < *best))
            best = candidate;
    }
    if (!best)
        return std::nullopt;
    return folder / *best;
}

std::optional<fs::path> descend(fs::path folder, const std::vector<std::string> &components)
{
    for (const std::string &component : components) {
        std::optional<fs::path> child = childIgnoringCase(folder, component);
        if (!child)
            return std::nullopt;
        folder = std::move(*child);
    }
    return folder;
}

// Where a Windows path ("C:\Games\TA") of a Wine prefix is: the drive through the prefix's dosdevices
// links, each component matched without regard to case, as Wine does.
std::optional<fs::path> wineFolder(const fs::path &prefix, std::string_view windowsPath)
{
    auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (windowsPath.size() < 2 || !isLetter(windowsPath[0]) || windowsPath[1] != ':')
        return std::nullopt; // a relative or network path names nothing in the prefix
    std::vector<std::string> components = {std::string(1, windowsPath[0]) + ":"};
    std::string_view rest = windowsPath.substr(2);
    while (!rest.empty()) {
        size_t end = rest.find_first_of("\\/");
        std::string_view component = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // As on Windows, ".." stops at the drive's root: the path stays on its drive.
        if (component == "..") {
            if (components.size() > 1)
                components.pop_back();
        } else if (!component.empty() && component != ".") {
            components.emplace_back(component);
        }
    }
    return descend(prefix / "dosdevices", components);
}

// True when folder directly holds an archive of the game, whatever the case of its extension.
bool holdsGameArchive(const fs::path &folder)
{
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string extension = it->path().extension().string();
        bool archiveName = false;
        for (std::string_view known : base::kArchiveExtensions)
            archiveName = archiveName || sameNameIgnoringCase(extension, known);
        std::error_code typeError;
        if (archiveName && it->is_regular_file(typeError))
            return true;
    }
    return false;
}

// The folder as the answer gives it: its real path, when it holds an archive and fits.
std::optional<std::string> answer(const fs::path &folder, size_t maxLength)
{
    std::error_code error;
    fs::path real = fs::canonical(folder, error);
    if (error || !fs::is_directory(real, error) || !holdsGameArchive(real))
        return std::nullopt;
    std::string text = real.string();
    if (text.size() > maxLength)
        return std::nullopt;
    return text;
}

std::optional<std::string> fromWinePrefix(const fs::path &prefix, size_t maxLength)
{
    std::string systemRegistry = readLines(prefix / "system.reg", kMaxSystemRegBytes);
    for (std::string_view key : kUninstallKeys) {
        std::optional<std::string> dir = wineRegistryString(systemRegistry, key, base::kGameDirectoryValue);
        // A longer value cannot be answered; Windows itself would not have created such a folder.
        if (!dir || dir->size() > maxLength)
            continue;
        if (std::optional<fs::path> folder = wineFolder(prefix, *dir))
            if (std::optional<std::string> found = answer(*folder, maxLength))
                return found;
    }
    return std::nullopt;
}

std::optional<std::string> fromSteamLibrary(const fs::path &library, size_t maxLength)
{
    std::optional<fs::path> folder = descend(library, {"steamapps", "common", "Total Annihilation"});
    return folder ? answer(*folder, maxLength) : std::nullopt;
}

std::optional<std::string> fromSteam(const std::string &home, size_t maxLength)
{
    for (const char *root : {"/.steam/steam", "/.local/share/Steam"}) {
        fs::path steam = home + root;
        if (std::optional<std::string> found = fromSteamLibrary(steam, maxLength))
            return found;
        std::string list = readLines(steam / "steamapps" / "libraryfolders.vdf", kMaxLibraryListBytes);
        for (const std::string &library : steamLibraryFolders(list))
            if (fs::path(library).is_absolute())
                if (std::optional<std::string> found = fromSteamLibrary(library, maxLength))
                    return found;
    }
    return std::nullopt;
}

} // namespace

std::string searchedGameDirectory(size_t maxLength)
{
    std::string home = environment("HOME");
    std::string prefix = environment("WINEPREFIX");
    if (prefix.empty() && !home.empty())
        prefix = home + "/.wine";
    if (!prefix.empty())
        if (std::optional<std::string> found = fromWinePrefix(prefix, maxLength))
            return *found;
    if (!home.empty())
        if (std::optional<std::string> found = fromSteam(home, maxLength))
            return *found;
    return {};
}

} // namespace hpiutil
