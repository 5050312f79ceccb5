#include "gamesearch/GameSearch.h"

#include "base/AsciiCase.h"
#include "base/FileAccess.h"
#include "base/FolderListing.h"
#include "base/GameArchives.h"
#include "base/PathIgnoringCase.h"
#include "base/RegistryFile.h"
#include "base/SystemPath.h"

#include "gamesearch/RecordedGameDirectory.h"
#include "gamesearch/SearchPlaces.h"
#include "gamesearch/SteamLibraries.h"
#include "gamesearch/WineRegistry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace prospectra {

namespace {

// Wine keeps the machine hive's keys relative to HKEY_LOCAL_MACHINE; a 32-bit installer in a 64-bit
// prefix writes below Wow6432Node.
// Wine matches key names without regard to case.
constexpr std::string_view kUninstallKeys[] = {
    prospectra::kGameKeyPath,
    "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Total Annihilation",
};

// The library list names a few folders and the applications in each: kilobytes.
constexpr uint64_t kMaxLibraryListBytes = uint64_t(1) << 20;
// Pieces in which system.reg is read: big enough that the reads cost nothing beside the scan.
constexpr size_t kSystemRegPieceBytes = size_t(1) << 20;

// At most limit bytes from the start of a regular file; a cut file ends at its last complete line.
std::string readLines(const fs::path &path, uint64_t limit)
{
    prospectra::ReadOnlyFile file;
    if (!file.open(prospectra::pathText(path)))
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

// Where the components lead from folder, each matched without regard to case; from the first one that
// is missing on, they are kept as given, so that the path says where the folder was expected.
fs::path descend(const fs::path &folder, const std::vector<std::string> &components)
{
    return prospectra::walkIgnoringCase(folder, components).path;
}

// Where a Windows path ("C:\Games\TA") of a Wine prefix is: the drive through the prefix's dosdevices
// links, each component matched without regard to case, as Wine does.
std::optional<fs::path> wineFolder(const fs::path &prefix, std::string_view windowsPath)
{
    auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (windowsPath.size() < 2 || !isLetter(windowsPath[0]) || windowsPath[1] != ':')
        return std::nullopt; // a relative or network path names nothing in the prefix
    std::vector<std::string> components = {std::string(1, windowsPath[0]) + ":"};
    for (std::string &component : prospectra::pathComponents(windowsPath.substr(2))) {
        // As on Windows, ".." stops at the drive's root: the path stays on its drive.
        if (component == "..") {
            if (components.size() > 1)
                components.pop_back();
        } else if (component != ".") {
            components.push_back(std::move(component));
        }
    }
    return descend(prefix / "dosdevices", components);
}

// True when folder directly holds an archive of the game, whatever the case of its extension.
bool holdsGameArchive(const fs::path &folder, std::error_code &error)
{
    for (const prospectra::ListedEntry &entry : prospectra::listFolder(folder, error)) {
        std::string extension = prospectra::pathText(prospectra::filePath(entry.name).extension());
        bool archiveName = false;
        for (std::string_view known : prospectra::kArchiveExtensions)
            archiveName = archiveName || prospectra::sameIgnoringAsciiCase(extension, known);
        if (archiveName && entry.type == prospectra::ListedType::file)
            return true;
    }
    return false;
}

std::string problemOf(const fs::path &folder, bool needsArchive)
{
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (status.type() == fs::file_type::not_found)
        return "does not exist";
    if (error)
        return "cannot be reached (" + error.message() + ")";
    if (status.type() != fs::file_type::directory)
        return "is not a folder";
    const bool holds = holdsGameArchive(folder, error);
    if (error)
        return "cannot be read (" + error.message() + ")";
    return holds || !needsArchive ? "" : "holds no game archive";
}

// Reads the uninstall keys' "Dir" values out of a prefix's system.reg, of any size, in one pass that ends
// once both keys have been passed.
std::vector<std::optional<std::string>> wineDirValues(const fs::path &systemReg)
{
    std::vector<std::string> keys(std::begin(kUninstallKeys), std::end(kUninstallKeys));
    WineRegistryReader reader(keys, std::string(prospectra::kGameDirectoryValue));
    prospectra::ReadOnlyFile file;
    if (file.open(prospectra::pathText(systemReg))) {
        std::string piece;
        for (uint64_t at = 0; at < file.size();) {
            piece.resize(size_t(std::min<uint64_t>(kSystemRegPieceBytes, file.size() - at)));
            if (!file.readAt(at, piece.data(), piece.size()) || !reader.feed(piece))
                break;
            at += piece.size();
        }
    }
    reader.finish();
    std::vector<std::optional<std::string>> values;
    for (size_t i = 0; i < keys.size(); ++i)
        values.push_back(reader.value(i));
    return values;
}

// Tries the folders one place records, and keeps account of what it could not use.
class Search {
public:
    Search(size_t maxLength, GameSearchAccount *account) : m_maxLength(maxLength), m_account(account) {}

    std::optional<std::string> fromWinePrefix(const fs::path &prefix)
    {
        const std::string place = "the Wine prefix " + prospectra::pathText(prefix);
        noteLooked(place);
        for (const std::optional<std::string> &dir : wineDirValues(prefix / "system.reg")) {
            if (!dir || dir->empty())
                continue;
            const std::string recorded = place + " records " + *dir + ", but ";
            // A longer value cannot be answered; Windows itself would not have created such a folder.
            if (dir->size() > m_maxLength) {
                noteProblem(recorded + "that path is too long");
            } else if (std::optional<fs::path> folder = wineFolder(prefix, *dir)) {
                if (std::optional<std::string> found = answer(*folder, recorded + prospectra::pathText(*folder) + " "))
                    return found;
            } else {
                noteProblem(recorded + "that is no folder of the prefix");
            }
        }
        return std::nullopt;
    }

    // A folder that the system's registry names (Windows).
    std::optional<std::string> fromRegistry(const RegistryFolder &value)
    {
        noteLooked(value.place);
        if (value.folder.empty())
            return std::nullopt;
        const std::string recorded = value.place + " records " + value.folder + ", but ";
        if (value.folder.size() > m_maxLength) {
            noteProblem(recorded + "that path is too long");
            return std::nullopt;
        }
        return answer(prospectra::filePath(value.folder), recorded + "it ");
    }

    std::optional<std::string> fromSteam(const std::vector<std::string> &roots)
    {
        for (const std::string &root : roots) {
            fs::path steam = prospectra::filePath(root);
            if (std::optional<std::string> found = fromSteamLibrary(steam))
                return found;
            std::string list = readLines(steam / "steamapps" / "libraryfolders.vdf", kMaxLibraryListBytes);
            for (const std::string &library : steamLibraryFolders(list))
                if (prospectra::filePath(library).is_absolute())
                    if (std::optional<std::string> found = fromSteamLibrary(prospectra::filePath(library)))
                        return found;
        }
        return std::nullopt;
    }

private:
    std::optional<std::string> fromSteamLibrary(const fs::path &library)
    {
        const std::string place = "the Steam library " + prospectra::pathText(library);
        noteLooked(place);
        fs::path folder = descend(library, {"steamapps", "common", "Total Annihilation"});
        // A library without the game is no fault; one with a folder for it that cannot serve is.
        std::error_code error;
        if (fs::symlink_status(folder, error).type() == fs::file_type::not_found)
            return std::nullopt;
        return answer(folder, place + " has " + prospectra::pathText(folder) + ", but it ");
    }

    // The folder as the answer gives it: its real path, when it holds an archive and fits. Otherwise the
    // reason completes the sentence that `unusable` begins.
    std::optional<std::string> answer(const fs::path &folder, const std::string &unusable)
    {
        std::string problem = problemOf(folder, true);
        std::error_code error;
        std::string real = problem.empty() ? prospectra::pathText(fs::canonical(folder, error)) : "";
        if (problem.empty() && (error || real.size() > m_maxLength))
            problem = "has a real path too long for an answer";
        if (!problem.empty()) {
            noteProblem(unusable + problem);
            return std::nullopt;
        }
        return real;
    }

    void noteLooked(const std::string &place)
    {
        if (m_account)
            m_account->places.push_back(place);
    }
    void noteProblem(const std::string &problem)
    {
        if (m_account)
            m_account->problems.push_back(problem);
    }

    size_t m_maxLength;
    GameSearchAccount *m_account;
};

} // namespace

std::string searchedGameDirectory(size_t maxLength, GameSearchAccount *account)
{
    Search search(maxLength, account);
    const SearchPlaces places = searchPlaces();
    for (const RegistryFolder &value : places.registryFolders)
        if (std::optional<std::string> found = search.fromRegistry(value))
            return *found;
    if (!places.winePrefix.empty())
        if (std::optional<std::string> found = search.fromWinePrefix(prospectra::filePath(places.winePrefix)))
            return *found;
    if (std::optional<std::string> found = search.fromSteam(places.steamRoots))
        return *found;
    return {};
}

std::string gameDirectory(size_t maxLength)
{
    std::string dir = recordedGameDirectory();
    if (dir.empty()) // nothing recorded: look where Wine and Steam install the game
        return searchedGameDirectory(maxLength);
    // A cut path would name another directory.
    return dir.size() > maxLength ? std::string() : dir;
}

std::optional<std::string> folderProblem(const std::string &folder, bool needsArchive)
{
    std::string problem = problemOf(prospectra::filePath(folder), needsArchive);
    return problem.empty() ? std::nullopt : std::optional(problem);
}

} // namespace prospectra
