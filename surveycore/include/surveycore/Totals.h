#pragma once
// The totals line of --totals: what a run found, as one JSON object on one line, appended to a file that
// several runs may share.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamefiles/GameFiles.h"
#include "maps/OtaFile.h"
#include "maps/StartShares.h"
#include "tdf/FeatureFilter.h"
#include "maps/TNTFile.h"
#include "surveycore/Catalogue.h"
#include "tdf/FeatureDatabase.h"
#include "terrain/MapLand.h"
#include "terrain/MoveClass.h"
#include "terrain/Spots.h"

namespace prospectra {

struct CellTotals {
    // Map cells that hold a matching feature of a weight above 0. A feature of weight 0 (a tree in a
    // survey of metal) gets no marker, and counting it would report features that carry nothing.
    int64_t cells = 0;
    int64_t total = 0; // the sum of the weights of every matching cell, the weights the markers are drawn with
    std::vector<StartShare> shares; // one per start position, in number order

    // What the map's land adds, when it is given: its spots, and the straight-line shares of each usable
    // count of the map's `players` fact, whatever class the reach follows.
    bool landGiven = false;
    std::vector<Spot> spots;
    struct PlayerCount {
        int count = 0;
        std::vector<StartShare> shares; // the first `count` starts'
    };
    std::vector<PlayerCount> players;
    // The figures by land of one reach: shares by land count each cell into the territory by land that
    // holds it; a cell of nobody's counts for no start. None where the land is unknown.
    struct ByLand {
        std::optional<std::string> moveClass; // the movement class the reach follows
        std::optional<std::vector<StartShare>> shares;
        std::optional<std::vector<bool>> islands; // per start
        std::vector<std::optional<std::vector<StartShare>>> players; // per entry of `players`
    };
    // One per land given, in the order given (one per movement class); the first is the line's own.
    std::vector<ByLand> byLand;
};

// The start positions of the map's .ota (see mapcollection/MapOta.h); none when there is no such file or it
// cannot be read, is broken, or does not fit the map.
std::vector<MapStart> readMapStarts(prospectra::GameFiles &files, const std::string &mapName, int32_t width, int32_t height);

// The start positions (as readMapStarts) and the facts of the map's .ota, read once.
struct MapDescription {
    std::vector<MapStart> starts;
    MapFacts facts;
};
MapDescription readMapDescription(prospectra::GameFiles &files, const std::string &mapName, int32_t width,
                                  int32_t height);

// The game's movement classes through the search roots (gamedata\moveinfo.tdf). Fails when no root has
// the file, it cannot be read or is no definition-file text; the error's text is then a line for the user
// that ends in what reach by land falls back to.
prospectra::Result<std::vector<MoveClass>> loadMoveClasses(prospectra::GameFiles &files);

// The features that stand in a unit's way, as the catalogue finds them: `blocking=1`, with their
// footprints. `selections()` goes to loadFeatureCatalogue.
struct BlockingFeatures {
    FeatureFilter widthFilter{"blocking", "1", "footprintx"};
    FeatureFilter depthFilter{"blocking", "1", "footprintz"};
    FeatureDatabase widths; // each feature's footprintx as its weight
    FeatureDatabase depths;
    std::vector<CatalogueSelection> selections() { return {{widthFilter, widths}, {depthFilter, depths}}; }
};

// Per cell of the map, whether a blocking feature covers it (see blockedCells). A footprint of 0 or less,
// or none, covers the feature's own cell. Fails as the map's reader does.
prospectra::Result<std::vector<uint8_t>> blockedCellsOf(TNTFile &map, const BlockingFeatures &features);

// A pass of its own over the map's cells, row by row as the drawing loop goes, so that the drawing loop
// carries no work of the option. Each matching cell of weight above 0 also counts into its nearest start's
// share.
// With the map's land, the cells also count into the territories by land, for all starts and for each
// player count, and group into spots.
// Fails as the map's reader does on a cell it cannot read.
prospectra::Result<CellTotals> countMatchingCells(TNTFile &map, const FeatureDatabase &database,
                                                 const std::vector<MapStart> &starts, const MapLand *land = nullptr);
// The same with several lands of the map, one per movement class (each of the same starts and facts): one
// walk over the cells counts the straight-line figures once and the figures by land of every land.
prospectra::Result<CellTotals> countMatchingCells(TNTFile &map, const FeatureDatabase &database,
                                                 const std::vector<MapStart> &starts,
                                                 const std::vector<const MapLand *> &lands);

// A JSON string for 8-bit text. Well-formed UTF-8 is kept; every other byte from 128 up is taken as the
// Latin-1 character of that code (the game's own texts are 8-bit Windows text), written \u00XX. Quotes,
// backslashes and control characters are escaped.
std::string jsonString(std::string_view bytes);

// {"map":…,"key":…,"value":…,"report":…,"definitions":N,"cells":N,"total":N,
//  "starts":[{"number":N,"x":N,"y":N,"cells":N,"total":N},…],"fairness":F or null} and a newline; the
// fairness rounded to 3 decimals. With the land given, each start also has "spots" (spots in its
// straight-line territory), "nearestSpots" (distances in cells to one decimal), "byLand" ({"cells","total"}
// or null) and "island" (or null), and the line ends in "spots" ([{"x":X,"y":Y,"cells":N,"total":N},…], the
// position to one decimal, in the order of groupSpots), "fairnessByLand" and "players"
// ([{"count":N,"fairness":F,"fairnessByLand":F,"starts":[{"number":N,"cells":N,"total":N,"byLand":{…}},…]},…]:
// the shares of the first N starts, straight-line and by land), then "moveClass" (its name, or null when every
// land cell counts as walkable). These figures by land are those of the first land given; with two lands or
// more the line ends in "landByClass", each land's own in the order given:
// [{"moveClass":…,"starts":[{"number":N,"byLand":…,"island":…},…],"fairnessByLand":F,
//   "players":[{"count":N,"fairnessByLand":F,"starts":[{"number":N,"byLand":…},…]},…]},…].
std::string totalsLine(const std::string &mapName, const FeatureFilter &filter, size_t definitions,
                       const CellTotals &totals);

// Appends the line with one write in append mode, so that lines of runs sharing the file never
// interleave; the file is created when missing. Fails with the file name as origin.
prospectra::Result<void> appendTotalsLine(const std::string &fileName, const std::string &line);

} // namespace prospectra
