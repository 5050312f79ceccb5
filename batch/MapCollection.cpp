/*
 * Lists the maps of a game directory, one record for each name without regard to case. collectMaps
 * gathers entries from the loose files and then from the archives, keeps the first of each name,
 * and adds the matching .ota, the file stamps and any reason why the name cannot be used. The
 * order of gathering is the order of precedence, so sorting must wait until the end.
 */
#include "batch/MapCollection.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string_view>

#include <sys/stat.h>

#include "base/GameArchives.h"
#include "gamefiles/DiskFiles.h"

namespace {

std::string lowerCase(std::string text) {
    // The cast matters because tolower is not defined for the negative values that bytes from 0x80
    // up have where char is signed.
    for (char &c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool endsWithMapExtension(const std::string &name) {
    // The name must be longer than the extension, so a bare ".tnt" is no map, and an empty stem
    // can stand for "not a map" in mapStemOfEntry.
    return name.size() > 4 && lowerCase(name.substr(name.size() - 4)) == ".tnt";
}

struct Entry {
    std::string name;
    // For an entry inside an archive this is the archive itself, so the path and stamp of a packed
    // map are those of its archive.
    const gamefiles::FoundFile *source;
    std::string shownSource;
};

// The entries of an archive's "maps" folder; false when the library cannot open the archive.
bool addArchiveEntries(prospectra::GameFiles &files, const gamefiles::FoundFile &archive, std::vector<Entry> &entries) {
    const prospectra::Archive opened = prospectra::Archive::open(archive.nativePath, files.entryPoints());
    if (!opened)
        return false;
    char name[HPI_MAX_NAME] = {};
    int32_t type = 0, size = 0;
    // Each call hands the last result back to dir to go on from there, and 0 ends the loop.
    for (int32_t next = opened.dir(0, "maps", name, &type, &size); next != 0;
         next = opened.dir(next, "maps", name, &type, &size)) {
        // The name is read as a C string below, so the buffer is closed by force in case a name
        // fills it.
        name[HPI_MAX_NAME - 1] = '\0';
        if (type == 0)
            entries.push_back({name, &archive, archive.name});
    }
    return true;
}

// The first file of each name in the order given, by its name without regard to case.
void addFirstOfEachName(std::map<std::string, const gamefiles::FoundFile *> &first, const std::vector<Entry> &entries,
                        const char *extension) {
    for (const Entry &entry : entries)
        if (entry.name.size() > 4 && lowerCase(entry.name.substr(entry.name.size() - 4)) == extension)
            first.emplace(lowerCase(entry.name), entry.source);
}

} // namespace

std::string mapStemOfEntry(const std::string &entry) {
    return endsWithMapExtension(entry) ? entry.substr(0, entry.size() - 4) : std::string();
}

// An empty result means the name can be used. Separators are tested first, so a name with both
// problems gets that message.
std::string unusableMapName(const std::string &stem) {
    // In a name these would lead the look-up into another folder, or to another file: the look-up takes
    // "*" and "?" as wildcards. Any other character is the name's own.
    if (stem.find_first_of("/\\") != std::string::npos)
        return "The map's name holds a path separator, so its file cannot be looked up";
    if (stem.find_first_of("*?") != std::string::npos)
        return "The map's name holds \"*\" or \"?\", which the file look-up takes as wildcards";
    return {};
}

FileStamp stampOf(const std::string &nativePath) {
    struct stat status {};
    if (::stat(nativePath.c_str(), &status) != 0)
        return {};
    // Seconds and nanoseconds share one integer: 2 s and 5 ns give 2000000005. The seconds are
    // widened before the multiplication so that the product fits.
    return {uint64_t(status.st_size), int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

MapCollection collectMaps(prospectra::GameFiles &files) {
    const std::string gameDir = files.gameDirectory() + "\\";
    MapCollection collection;
    std::vector<Entry> entries;
    std::vector<Entry> topLevel;
    const std::vector<gamefiles::FoundFile> topFiles = gamefiles::listFiles(gameDir, "*");
    const std::vector<gamefiles::FoundFile> looseFiles = gamefiles::listFiles(gameDir + "maps\\", "*");
    for (const gamefiles::FoundFile &file : topFiles)
        topLevel.push_back({file.name, &file, file.name});
    for (const gamefiles::FoundFile &file : looseFiles)
        entries.push_back({file.name, &file, "maps/" + file.name});
    // All archives are collected before the first entry is made, because entries point into this
    // vector and a later push_back could move its elements.
    std::vector<gamefiles::FoundFile> archives;
    for (std::string_view extension : base::kArchiveExtensions)
        for (gamefiles::FoundFile &archive : gamefiles::listFiles(gameDir, "*" + std::string(extension)))
            archives.push_back(std::move(archive));
    for (const gamefiles::FoundFile &archive : archives)
        if (!addArchiveEntries(files, archive, entries))
            collection.unreadableArchives.emplace_back(archive.name, "Unable to open HPI archive");

    // The console program's search for a map and for its .ota alike: a loose file of the game directory
    // itself, one of its "maps" folder, then the archives.
    std::map<std::string, const gamefiles::FoundFile *> topByName, otaByName;
    // An existing key is kept, so the order of these calls is the precedence: a .ota in the game
    // directory itself beats one from "maps", which beats one from an archive.
    addFirstOfEachName(topByName, topLevel, ".tnt");
    addFirstOfEachName(otaByName, topLevel, ".ota");
    addFirstOfEachName(otaByName, entries, ".ota");
    std::set<std::string> seen;
    for (const Entry &entry : entries) {
        const std::string stem = mapStemOfEntry(entry.name);
        if (stem.empty() || !seen.insert(lowerCase(stem)).second)
            continue;
        CollectedMap map{stem + ".tnt", entry.shownSource, entry.source->nativePath, {}, {}, {}, unusableMapName(stem)};
        // A file in the game directory itself replaces the source but not the name, which keeps
        // the spelling of the first entry. It only redirects maps found among the entries and adds
        // none.
        if (const auto top = topByName.find(lowerCase(map.name)); top != topByName.end())
            map.source = top->second->name, map.sourcePath = top->second->nativePath;
        // The stamp is taken after the redirect, so it belongs to the file finally chosen.
        map.stamp = stampOf(map.sourcePath);
        // The .ota is searched for separately, so it may come from another place than the map.
        if (const auto ota = otaByName.find(lowerCase(stem + ".ota")); ota != otaByName.end())
            map.otaPath = ota->second->nativePath, map.otaStamp = stampOf(map.otaPath);
        collection.maps.push_back(std::move(map));
    }
    // The names are already distinct in lower case, so no two compare equal and the order does not
    // depend on where the maps were found.
    std::stable_sort(collection.maps.begin(), collection.maps.end(), [](const CollectedMap &a, const CollectedMap &b) {
        return lowerCase(a.name) < lowerCase(b.name);
    });
    return collection;
}
