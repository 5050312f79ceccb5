#pragma once
// What the batch knows of a map after its survey (or its failure): all that maps.json, the gallery page
// and the next run need, so that a map whose archive did not change is never surveyed again. The next run
// reads it back from the state file of the output folder.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mapcollection/MapCollection.h"
#include "mapcollection/MapIdentity.h"
#include "maps/OtaFile.h"
#include "terrain/MapLand.h"

namespace prospectra {

struct SurveyFigures {
    int64_t cells = 0;
    int64_t total = 0;
    std::string fairness;   // as the totals line writes it ("0.750"), empty for none
    std::string totalsJson; // the survey's --totals line, without its newline
};

// A copy of the map's name that the game does not load: not surveyed, only told apart.
struct OtherCopy {
    std::string source; // as CollectedMap::source
    MapIdentity identity;
    std::optional<int32_t> width, height; // in cells, from its .tnt; none when it cannot be read
    std::optional<int> startCount;        // from the .ota of its own archive; none without one

    bool operator==(const OtherCopy &) const = default;
};

struct MapRecord {
    int number = 0; // from 1; kept from run to run, and with it the file names
    std::string name;
    std::string source;     // where the map was read from, as CollectedMap::source
    std::string sourcePath; // as CollectedMap::sourcePath
    // A fingerprint of all that went into the map's files: the survey settings (the palette with them),
    // the definition archives, and the size and time of the files its .tnt and .ota came from. Empty for
    // files made under what no longer holds: the next run makes them again.
    std::string inputs;
    int32_t width = 0;      // in cells
    int32_t height = 0;
    std::string tga, png, thumbnail; // file names in the output folder; empty for a failed map
    MapFacts facts;
    std::string terrainJson; // the "terrain" object of maps.json; empty for a failed map
    int startCount = 0;
    std::vector<SurveyFigures> surveys; // in the batch's order of surveys
    std::string error;                  // empty once surveyed
    MapIdentity identity;               // of the files surveyed; unknown for a map whose files were not read
    std::vector<OtherCopy> otherCopies; // further along the game's search, in its order

    bool surveyed() const { return error.empty(); }
    std::vector<std::string> files() const;
};

// The map's object of maps.json (one line): "number", "name", "archive", "identity" (see identityJson),
// "width", "height", "tga", "png",
// "thumbnail", "facts" (each fact a string or null), "terrain" (see terrainJson), "surveys" (the --totals
// objects) and "error" (null once surveyed). A failed map has null for what it could not give.
std::string mapJson(const MapRecord &map);

// {"short":…,"tnt":…,"ota":…}, "ota" null without a .ota; null for an identity not known.
std::string identityJson(const MapIdentity &identity);

// {"seaLevel":N,"minHeight":N,"maxHeight":N,"waterShare":F,"islandStarts":N,"startsOnWater":N}, the water
// share in per cent to one decimal; null for each figure the land cannot give, and for all without a land.
std::string terrainJson(const MapLand *land);
// The same of the map's lands, one per movement class: the figures of the first, and with two lands or more
// "islandStartsByClass":[{"moveClass":…,"islandStarts":N},…] after them, each land's in the order given.
std::string terrainJson(const std::vector<const MapLand *> &lands);

// The whole of maps.json: {"maps":[...],"unreadableArchives":[{"archive":…,"error":…},…],
// "duplicates":…,"report":…} (see CollectionReport.h); idleArchives are the archives that hold neither
// maps nor feature definitions.
std::string mapsJson(const std::vector<MapRecord> &maps,
                     const std::vector<std::pair<std::string, std::string>> &unreadableArchives,
                     const std::vector<std::string> &idleArchives = {});

} // namespace prospectra
