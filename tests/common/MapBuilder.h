#pragma once
// Map files for tests and benchmarks: the map writer's bytes as the archive builders take them, and tile
// maps filled by a rule.
#include "maps/TNTWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct PlacedFeature {
    int32_t x, y;
    uint16_t number; // index into the map's name table
};

inline std::string buildMap(const prospectra::TNTContents &map)
{
    const std::vector<uint8_t> bytes = prospectra::writeTNT(map);
    return std::string(bytes.begin(), bytes.end());
}

// Sets every tile of the map to tileAt(tile column, tile row).
template <typename TileAt> void fillTiles(prospectra::TNTContents &map, TileAt tileAt)
{
    map.tileMap.clear();
    for (int32_t ty = 0; ty < map.height / 2; ++ty)
        for (int32_t tx = 0; tx < map.width / 2; ++tx)
            map.tileMap.push_back(uint16_t(tileAt(tx, ty)));
}

} // namespace testing_support
