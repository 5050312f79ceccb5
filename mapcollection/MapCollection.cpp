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
    long place; // the archive's index among the top files; kLooseTop or kLooseMaps for a loose file
    bool archived() const { return place >= 0; }
};
constexpr long kLooseTop = -1, kLooseMaps = -2;

// The entries of an archive's "maps" folder; false when the library cannot open the archive.
bool addArchiveEntries(GameFiles &files, const prospectra::FoundFile &archive, long place, std::vector<Entry> &entries) {
    const Archive opened = Archive::open(archive.nativePath, files.entryPoints());
    if (!opened)
        return false;
    char name[HPI_MAX_NAME] = {};
    int32_t type = 0, size = 0;
    for (int32_t next = opened.dir(0, "maps", name, &type, &size); next != 0;
         next = opened.dir(next, "maps", name, &type, &size)) {
        name[HPI_MAX_NAME - 1] = '\0';
        if (type == 0)
            entries.push_back({name, &archive, archive.name, place});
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
        searchOrder.push_back({file.name, &file, file.name, kLooseTop});
    const std::size_t firstInMaps = searchOrder.size();
    for (const prospectra::FoundFile &file : looseFiles)
        searchOrder.push_back({file.name, &file, "maps/" + file.name, kLooseMaps});
    for (const std::size_t archive : archiveSearchOrder(topNames, kSearchArchiveKinds)) {
        const std::size_t before = searchOrder.size();
        if (!addArchiveEntries(files, topFiles[archive], long(archive), searchOrder))
            collection.unreadableArchives.emplace_back(topFiles[archive].name, "Unable to open HPI archive");
        else if (std::none_of(searchOrder.begin() + long(before), searchOrder.end(),
                              [](const Entry &entry) { return !mapStemOfEntry(entry.name).empty(); }))
            collection.archivesWithoutMaps.push_back(topFiles[archive].name);
    }

    // Every file of each map name in search order, the first being the one the console program reads; and
    // each place's .ota files, for the other copies.
    std::map<std::string, std::vector<const Entry *>> tntByName;
    std::map<std::pair<long, std::string>, const Entry *> otaByPlace;
    for (const Entry &entry : searchOrder) {
        if (isArchiveOfKind(entry.name, kMapExtension) && entry.name.size() > kMapExtension.size())
            tntByName[prospectra::lowerAsciiText(entry.name)].push_back(&entry);
        else if (isArchiveOfKind(entry.name, ".ota") && entry.name.size() > 4)
            otaByPlace.emplace(std::pair(entry.place, prospectra::lowerAsciiText(entry.name)), &entry);
    }
    const std::map<std::string, const Entry *> otaByName = firstOfEachName(searchOrder, ".ota");
    const auto copyOf = [](const Entry &source, const Entry *ota) {
        MapCopy copy;
        copy.source = source.shownSource, copy.sourcePath = source.source->nativePath;
        copy.entry = source.archived() ? source.name : std::string();
        copy.stamp = stampOf(copy.sourcePath);
        if (ota) {
            copy.otaPath = ota->source->nativePath, copy.otaEntry = ota->archived() ? ota->name : std::string();
            copy.otaStamp = stampOf(copy.otaPath);
        }
        return copy;
    };
    std::set<std::string> seen;
    for (std::size_t i = firstInMaps; i < searchOrder.size(); ++i) {
        const std::string stem = mapStemOfEntry(searchOrder[i].name);
        if (stem.empty() || !seen.insert(prospectra::lowerAsciiText(stem)).second)
            continue;
        const std::string otaName = prospectra::lowerAsciiText(stem + ".ota");
        const std::vector<const Entry *> &copies = tntByName.at(prospectra::lowerAsciiText(stem + ".tnt"));
        const auto ota = otaByName.find(otaName);
        CollectedMap map;
        static_cast<MapCopy &>(map) = copyOf(*copies.front(), ota == otaByName.end() ? nullptr : ota->second);
        map.name = stem + ".tnt";
        map.error = unusableMapName(stem);
        for (std::size_t c = 1; c < copies.size(); ++c) {
            const auto own = otaByPlace.find({copies[c]->place, otaName});
            map.otherCopies.push_back(copyOf(*copies[c], own == otaByPlace.end() ? nullptr : own->second));
        }
        collection.maps.push_back(std::move(map));
    }
    std::stable_sort(collection.maps.begin(), collection.maps.end(), [](const CollectedMap &a, const CollectedMap &b) {
        return prospectra::lessIgnoringAsciiCase(a.name, b.name);
    });
    return collection;
}

} // namespace prospectra
