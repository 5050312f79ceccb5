#pragma once
// The maps of a game directory as the batch surveys them: every entry of the "maps" folder of each of its
// archives (of every kind), and its loose maps, each name once, with the file the console program would read
// the map and its .ota from.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gamefiles/GameFiles.h"

namespace prospectra {

// A file as the batch's record of it: changed when its size or modification time is.
struct FileStamp {
    uint64_t size = 0;
    int64_t modified = 0; // nanoseconds since the epoch

    bool operator==(const FileStamp &) const = default;
};
// Zero size and time for a file that cannot be examined.
FileStamp stampOf(const std::string &nativePath);

// One file of a map's name, and its .ota, where the search finds them.
struct MapCopy {
    std::string source;     // the archive's (or the loose map's) path in the game directory, e.g. "ccmaps.ufo"
    std::string sourcePath; // the same as a path to open
    std::string entry;      // the map's name in the archive's "maps" folder; empty for a loose file
    FileStamp stamp;        // of the source
    std::string otaPath;    // the file its .ota is read from; empty for none
    std::string otaEntry;   // the .ota's name in that archive's "maps" folder; empty for a loose file
    FileStamp otaStamp;     // of that file
};

// A map as the console program finds it: the copy it reads (the first the search meets, with the .ota the
// search meets first), and the other copies of the same name further along the search.
struct CollectedMap : MapCopy {
    std::string name;  // the map name as the console program is given it: the entry's name before ".tnt", then ".tnt"
    std::string error; // why the map cannot be surveyed at all; empty when it can
    // Each with the .ota of its own archive (or the loose .ota beside a loose map): what a player who
    // unpacked that archive alone would get.
    std::vector<MapCopy> otherCopies;
};

struct MapCollection {
    std::vector<CollectedMap> maps;
    // Archives whose maps cannot be listed, with the error: a damaged archive fails alone.
    std::vector<std::pair<std::string, std::string>> unreadableArchives;
    // The searched archives that hold no map, by their names, in search order.
    std::vector<std::string> archivesWithoutMaps;
};

// Maps sorted by name without regard to case; a name that differs from an earlier one only in case is the
// same map, as the file lookup sees it. A name that could lead a path out of its folder is listed with its
// error and never looked up. The source of a name (and of its .ota) is the first the console program's
// search meets: a loose file of the game directory, one of its "maps" folder, then the archives in search
// order (see ArchiveOrder.h).
MapCollection collectMaps(GameFiles &files);

} // namespace prospectra
