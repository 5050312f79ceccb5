/*
 * Turns a height field and a feature layout into the bytes of a TNT map. Tiles are chosen by the
 * height bands of the cells under them, heights and features are carried over, and a shrunken
 * preview is added before writeTNT encodes the result. The tile map has to be built before the
 * tile graphics are read, because building it is what asks the tile set for tiles.
 */
#include "tagen/DemoMapFile.h"

#include "maps/TNTWriter.h"

#include <algorithm>

using namespace prospectra;

namespace prospectra {

namespace {

constexpr int previewMax = 252;

// Sixteen bands of 16 heights each, so 64 to 79 all give 4 and can share tiles.
uint8_t band(uint8_t height) { return uint8_t(height >> 4); }

std::vector<uint16_t> buildTileMap(const HeightField &terrain, TileSet &tiles, uint64_t seed)
{
    const int tw = terrain.width() / 2, th = terrain.height() / 2;
    std::vector<uint16_t> map;
    map.reserve(size_t(tw) * size_t(th));
    // A map maker paints a handful of variants of each ground; bigger maps use more of them.
    const int variants = std::clamp(tw / 24, 3, 8);
    for (int ty = 0; ty < th; ++ty) {
        for (int tx = 0; tx < tw; ++tx) {
            TileKey key;
            key.corners = {band(terrain.at(2 * tx, 2 * ty)), band(terrain.at(2 * tx + 1, 2 * ty)),
                           band(terrain.at(2 * tx, 2 * ty + 1)), band(terrain.at(2 * tx + 1, 2 * ty + 1))};
            // Seed and tile position are mixed, so the variant does not depend on the scan order.
            // A map 128 tiles wide has 5 variants.
            key.variant = uint8_t(mix64(seed ^ (uint64_t(ty) << 32 | uint64_t(tx))) % uint64_t(variants));
            map.push_back(tiles.tileFor(key));
        }
    }
    return map;
}

void addPreview(TNTContents &map, const HeightField &terrain)
{
    // Rounded up so that the longer side fits in previewMax: 512 cells give a scale of 3 and a
    // preview of 170.
    const int scale = std::max((std::max(terrain.width(), terrain.height()) + previewMax - 1) / previewMax, 1);
    map.previewWidth = terrain.width() / scale;
    map.previewHeight = terrain.height() / scale;
    for (int y = 0; y < map.previewHeight; ++y)
        for (int x = 0; x < map.previewWidth; ++x)
            map.preview.push_back(previewColour(terrain.at(x * scale, y * scale)));
}

} // namespace

std::vector<uint8_t> writeTnt(const HeightField &terrain, const FeatureLayout &features, uint64_t tileSeed)
{
    TileSet tiles(tileSeed);
    TNTContents map;
    map.width = terrain.width();
    map.height = terrain.height();
    map.seaLevel = HeightField::seaLevel;
    map.tileMap = buildTileMap(terrain, tiles, tileSeed);
    for (int y = 0; y < terrain.height(); ++y)
        for (int x = 0; x < terrain.width(); ++x)
            map.heights.push_back(terrain.at(x, y));
    map.cellFeatures = features.cells;
    map.tileGraphics = tiles.graphics();
    map.featureNames = features.names;
    addPreview(map, terrain);
    return writeTNT(map);
}

} // namespace prospectra
