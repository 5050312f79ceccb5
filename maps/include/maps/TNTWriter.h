#pragma once
// Writer of game maps (TNT files), laid out as the game's own maps are: header, tile map, cell attributes,
// tile graphics, feature name table and a small preview picture. The demo generator and the tests make
// their maps with it; TNTFile reads them back.
#include "maps/TNTFile.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace prospectra {

struct TNTContents {
    using TileGraphic = std::array<uint8_t, TNTFile::kTileGraphicSize>; // 32 x 32 palette indices
    static constexpr uint16_t kNoFeature = 0xFFFF;

    int32_t width = 0; // in cells, even
    int32_t height = 0;
    uint32_t seaLevel = 0;
    // Tile numbers of the (width / 2) x (height / 2) tiles, row by row; tiles left out are tile 0.
    std::vector<uint16_t> tileMap;
    // Per cell, row by row: its terrain height and its feature (an index into featureNames, or a number the
    // game keeps for no feature); cells left out are at height 0 with no feature.
    std::vector<uint8_t> heights;
    std::vector<uint16_t> cellFeatures;
    std::vector<TileGraphic> tileGraphics;
    std::vector<std::string> featureNames; // cut to fit their field with its terminating zero
    int32_t previewWidth = 0;
    int32_t previewHeight = 0;
    std::vector<uint8_t> preview; // palette indices, row by row; missing ones are 0

    // Puts feature (an index into featureNames) on cell (x, y).
    void place(int32_t x, int32_t y, uint16_t feature);
};

// A tile of one palette index.
TNTContents::TileGraphic uniformTile(uint8_t index);

std::vector<uint8_t> writeTNT(const TNTContents &map);

} // namespace prospectra
