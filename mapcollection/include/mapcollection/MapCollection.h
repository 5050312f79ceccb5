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

struct CollectedMap {
    std::string name; // the map name as the console program is given it: the entry's name before ".tnt", then ".tnt"
    std::string source;     // the archive's (or the loose map's) path in the game directory, e.g. "ccmaps.ufo"
    std::string sourcePath; // the same as a path to open
    FileStamp stamp;        // of the source
    std::string otaPath;    // the file the console program reads the map's .ota from; empty for none
    FileStamp otaStamp;     // of that file
    std::string error;      // why the map cannot be surveyed at all; empty when it can
};

struct MapCollection {
    std::vector<CollectedMap> maps;
    // Archives whose maps cannot be listed, with the error: a damaged archive fails alone.
    std::vector<std::pair<std::string, std::string>> unreadableArchives;
};

// Maps sorted by name without regard to case; a name that differs from an earlier one only in case is the
// same map, as the file lookup sees it. A name that could lead a path out of its folder is listed with its
// error and never looked up. The source of a name (and of its .ota) is the first the console program's
// search meets: a loose file of the game directory, one of its "maps" folder, then the archives in search
// order (see ArchiveOrder.h).
MapCollection collectMaps(GameFiles &files);

} // namespace prospectra
