#pragma once
// The maps of a game directory: every entry of the "maps" folder of each of its archives, and its loose
// maps, each name once.
#include <string>
#include <vector>

#include "gamefiles/HPI.h"

struct CollectedMap {
    std::string name; // the map name as the console program is given it: the entry's name before ".tnt", then ".tnt"
    std::string plainName; // the name's letters, digits, '-' and '_' (others as '_'), for file names
};

// Sorted by name without regard to case; a name that differs from an earlier one only in case is the same
// map, as the file lookup sees it. Names that could lead a path out of its folder are left out.
std::vector<CollectedMap> collectMaps(HPI &hpi);

// The name of an entry of a "maps" folder without its ".tnt" (in any case), or empty when the entry is no
// map or its name holds '/', '\', "..", a control character or nothing before the extension.
std::string mapStemOfEntry(const std::string &entry);
