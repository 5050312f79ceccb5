// Feeds arbitrary bytes to the map reader from an in-memory stream, the way the survey pass uses it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "maps/TNTFile.h"
#include "terrain/MapLand.h"
#include "terrain/Spots.h"

using namespace prospectra;

namespace {

// Cell by cell, up to the first error, as the survey pass stops there.
void readCells(const uint8_t *data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
    TNTFile map;
    if (!map.setStream(in))
        return;
    const prospectra::Result<const std::string *> name = map.getAnimationNameAt(0);
    if (!name)
        return;
    if (*name && (*name)->size() > 128)
        __builtin_trap();
    if (!map.readTileAverages())
        return;
    // A bounded walk over the first cells, plus a few beyond the grid: the header may claim any size.
    const int64_t cells = std::min<int64_t>(int64_t(map.width()) * map.height(), 4096) + 4;
    for (int64_t i = 0; i < cells && map.width() > 0; ++i) {
        if (!map.getAnimationNameAt(i) || !map.getTerrainAt(int32_t(i % map.width()), int32_t(i / map.width())))
            return;
    }
}

} // namespace

// The land of a map small enough to walk whole: ground, reach from starts on its corners and middle (some
// may be water or void), a slope-limited class with a footprint, and spots of the cells that carry a feature.
void surveyGround(const uint8_t *data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
    TNTFile map;
    if (!map.setStream(in) || int64_t(map.width()) * map.height() > 65536 || map.width() <= 0 || map.height() <= 0)
        return;
    const int32_t w = map.width(), h = map.height();
    const std::vector<MapStart> starts = {{1, 0, 0}, {2, w - 1, h - 1}, {3, w / 2, h / 2}, {4, w / 2, h / 2}};
    const MoveClass tracked{"T", 2, 3, 12, 20, -10000, 30};
    for (const MoveClass *moveClass : {static_cast<const MoveClass *>(nullptr), &tracked}) {
        const Result<MapLand> land = surveyLand(map, starts, MapFacts{.players = "2-3"}, moveClass);
        if (!land)
            return;
        const LandReach *reach = land->reachFor(starts.size());
        if (reach && (reach->owner.size() != size_t(w) * size_t(h) || reach->island.size() != starts.size()))
            __builtin_trap();
        if (reach)
            for (const uint8_t owner : reach->owner)
                if (owner != kNoStart && owner >= starts.size())
                    __builtin_trap();
        if (land->ground.seaLevelKnown() != bool(reach) || (reach && land->reachOfFirst.size() != land->playerCounts.size()))
            __builtin_trap();
    }
    std::vector<WeightedCell> cells;
    for (int32_t y = 0; y < h; ++y)
        if (const uint16_t *features = map.featureRow(y))
            for (int32_t x = 0; x < w; ++x)
                if (features[x] < map.featureNames().size())
                    cells.push_back({x, y, 1 + features[x] % 7});
    int64_t total = 0;
    for (const Spot &spot : groupSpots(cells)) {
        total += spot.total;
        if (spot.x < 0 || spot.y < 0 || spot.x > w - 1 || spot.y > h - 1)
            __builtin_trap();
    }
    int64_t weights = 0;
    for (const WeightedCell &cell : cells)
        weights += cell.weight;
    if (total != weights)
        __builtin_trap();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    readCells(data, size);
    surveyGround(data, size);
    // Again from the start, the first rows whole, as the survey pass reads them; a header that setStream
    // accepts holds no more cells than the file, so a row buffer of the width is bounded by the input.
    std::istringstream again(std::string(reinterpret_cast<const char *>(data), size));
    TNTFile rows;
    if (!rows.setStream(again))
        return 0;
    // The tile colours through a palette of every index's own shade, so that quarters differ.
    Palette palette;
    for (size_t i = 0; i < Palette::kEntries; ++i)
        palette.entries[i] = PaletteColour{uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)};
    if (rows.readTileAverages())
        (void)rows.readTileColours(palette);
    std::vector<uint8_t> terrain(rows.height() > 0 ? size_t(rows.width()) : 0);
    std::vector<uint8_t> colours(3 * terrain.size());
    for (int32_t y = 0; y < std::min(rows.height(), 64); ++y) {
        rows.terrainRow(y, terrain.data());
        rows.terrainColourRow(y, colours.data());
        if (rows.width() > 0)
            (void)rows.getTerrainColourAt(rows.width() - 1, y);
        if (const uint16_t *features = rows.featureRow(y))
            for (int32_t x = 0; x < rows.width(); ++x)
                if (features[x] < rows.featureNames().size() && rows.featureNames()[features[x]].size() > 128)
                    __builtin_trap();
    }
    return 0;
}
