#include "mapcollection/MapCollection.h"

#include <algorithm>
#include <map>
#include <set>

#include "base/AsciiCase.h"
#include "base/FileAccess.h"
#include "gamefiles/DiskFiles.h"
#include "mapcollection/ArchiveOrder.h"
#include "mapcollection/MapEntries.h"

namespace prospectra {

namespace {

struct Entry {
    std::string name;
    const prospectra::FoundFile *source;
    std::string shownSource;
};

// The entries of an archive's "maps" folder; false when the library cannot open the archive.
bool addArchiveEntries(GameFiles &files, const prospectra::FoundFile &archive, std::vector<Entry> &entries) {
    const Archive opened = Archive::open(archive.nativePath, files.entryPoints());
    if (!opened)
        return false;
    char name[HPI_MAX_NAME] = {};
    int32_t type = 0, size = 0;
    for (int32_t next = opened.dir(0, "maps", name, &type, &size); next != 0;
         next = opened.dir(next, "maps", name, &type, &size)) {
        name[HPI_MAX_NAME - 1] = '\0';
        if (type == 0)
            entries.push_back({name, &archive, archive.name});
    }
    return true;
}

// The first file of each name with this extension, in search order, by its name without regard to case.
std::map<std::string, const Entry *> firstOfEachName(const std::vector<Entry> &searchOrder, std::string_view extension) {
    std::map<std::string, const Entry *> first;
    for (const Entry &entry : searchOrder)
        if (isArchiveOfKind(entry.name, extension) && entry.name.size() > extension.size())
            first.emplace(prospectra::lowerAsciiText(entry.name), &entry);
    return first;
}

} // namespace

FileStamp stampOf(const std::string &nativePath) {
    const std::optional<prospectra::FileTimes> times = prospectra::fileSizeAndTime(nativePath);
    if (!times)
        return {};
    return {times->size, times->modifiedNanoseconds};
}

MapCollection collectMaps(GameFiles &files) {
    const std::string gameDir = files.gameDirectory() + "\\";
    MapCollection collection;
    const std::vector<prospectra::FoundFile> topFiles = prospectra::listFiles(gameDir, "*");
    const std::vector<prospectra::FoundFile> looseFiles = prospectra::listFiles(gameDir + "maps\\", "*");
    std::vector<std::string> topNames;
    for (const prospectra::FoundFile &file : topFiles)
        topNames.push_back(file.name);

    // The console program's search for a map and for its .ota alike: a loose file of the game directory
    // itself, one of its "maps" folder, then the archives in search order. The maps are those of the "maps"
    // folders; a loose file of the game directory only takes a listed map's place.
    std::vector<Entry> searchOrder;
    for (const prospectra::FoundFile &file : topFiles)
        searchOrder.push_back({file.name, &file, file.name});
    const std::size_t firstInMaps = searchOrder.size();
    for (const prospectra::FoundFile &file : looseFiles)
        searchOrder.push_back({file.name, &file, "maps/" + file.name});
    for (const std::size_t archive : archiveSearchOrder(topNames, kSearchArchiveKinds))
        if (!addArchiveEntries(files, topFiles[archive], searchOrder))
            collection.unreadableArchives.emplace_back(topFiles[archive].name, "Unable to open HPI archive");

    const std::map<std::string, const Entry *> tntByName = firstOfEachName(searchOrder, kMapExtension);
    const std::map<std::string, const Entry *> otaByName = firstOfEachName(searchOrder, ".ota");
    std::set<std::string> seen;
    for (std::size_t i = firstInMaps; i < searchOrder.size(); ++i) {
        const std::string stem = mapStemOfEntry(searchOrder[i].name);
        if (stem.empty() || !seen.insert(prospectra::lowerAsciiText(stem)).second)
            continue;
        CollectedMap map{stem + ".tnt", {}, {}, {}, {}, {}, unusableMapName(stem)};
        const Entry &source = *tntByName.at(prospectra::lowerAsciiText(map.name));
        map.source = source.shownSource, map.sourcePath = source.source->nativePath;
        map.stamp = stampOf(map.sourcePath);
        if (const auto ota = otaByName.find(prospectra::lowerAsciiText(stem + ".ota")); ota != otaByName.end())
            map.otaPath = ota->second->source->nativePath, map.otaStamp = stampOf(map.otaPath);
        collection.maps.push_back(std::move(map));
    }
    std::stable_sort(collection.maps.begin(), collection.maps.end(), [](const CollectedMap &a, const CollectedMap &b) {
        return prospectra::lessIgnoringAsciiCase(a.name, b.name);
    });
    return collection;
}

} // namespace prospectra
