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
    for (char &c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool endsWithMapExtension(const std::string &name) {
    return name.size() > 4 && lowerCase(name.substr(name.size() - 4)) == ".tnt";
}

struct Entry {
    std::string name;
    const gamefiles::FoundFile *source;
    std::string shownSource;
};

// The entries of an archive's "maps" folder; false when the library cannot open the archive.
bool addArchiveEntries(HPI &hpi, const gamefiles::FoundFile &archive, std::vector<Entry> &entries) {
    const uint32_t handle = hpi.HPIOpen(archive.nativePath.c_str());
    if (handle == 0)
        return false;
    char name[HPI_MAX_NAME] = {};
    int32_t type = 0, size = 0;
    for (int32_t next = hpi.HPIDir(handle, 0, "maps", name, &type, &size); next != 0;
         next = hpi.HPIDir(handle, next, "maps", name, &type, &size)) {
        name[HPI_MAX_NAME - 1] = '\0';
        if (type == 0)
            entries.push_back({name, &archive, archive.name});
    }
    hpi.HPIClose(handle);
    return true;
}

} // namespace

std::string mapStemOfEntry(const std::string &entry) {
    if (!endsWithMapExtension(entry))
        return {};
    const std::string stem = entry.substr(0, entry.size() - 4);
    if (stem.find("..") != std::string::npos)
        return {};
    for (const char c : stem)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return {};
    return stem;
}

FileStamp stampOf(const std::string &nativePath) {
    struct stat status {};
    if (::stat(nativePath.c_str(), &status) != 0)
        return {};
    return {uint64_t(status.st_size), int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

MapCollection collectMaps(HPI &hpi) {
    const std::string gameDir = hpi.gameDirectory() + "\\";
    MapCollection collection;
    std::vector<Entry> entries;
    const std::vector<gamefiles::FoundFile> topLevel = gamefiles::listFiles(gameDir, "*.tnt");
    const std::vector<gamefiles::FoundFile> loose = gamefiles::listFiles(gameDir + "maps\\", "*.tnt");
    for (const gamefiles::FoundFile &file : loose)
        entries.push_back({file.name, &file, "maps/" + file.name});
    std::vector<gamefiles::FoundFile> archives;
    for (std::string_view extension : base::kArchiveExtensions)
        for (gamefiles::FoundFile &archive : gamefiles::listFiles(gameDir, "*" + std::string(extension)))
            archives.push_back(std::move(archive));
    for (const gamefiles::FoundFile &archive : archives)
        if (!addArchiveEntries(hpi, archive, entries))
            collection.unreadableArchives.emplace_back(archive.name, "Unable to open HPI archive");

    // A loose file of the game directory itself is the first place the console program looks.
    std::map<std::string, const gamefiles::FoundFile *> topLevelByName;
    for (const gamefiles::FoundFile &file : topLevel)
        topLevelByName.emplace(lowerCase(file.name), &file);
    std::set<std::string> seen;
    for (const Entry &entry : entries) {
        const std::string stem = mapStemOfEntry(entry.name);
        if (stem.empty() || !seen.insert(lowerCase(stem)).second)
            continue;
        CollectedMap map{stem + ".tnt", entry.shownSource, entry.source->nativePath, {}};
        if (const auto top = topLevelByName.find(lowerCase(map.name)); top != topLevelByName.end())
            map.source = top->second->name, map.sourcePath = top->second->nativePath;
        map.stamp = stampOf(map.sourcePath);
        collection.maps.push_back(std::move(map));
    }
    std::stable_sort(collection.maps.begin(), collection.maps.end(), [](const CollectedMap &a, const CollectedMap &b) {
        return lowerCase(a.name) < lowerCase(b.name);
    });
    return collection;
}
