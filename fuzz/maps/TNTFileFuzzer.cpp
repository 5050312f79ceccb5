// Feeds arbitrary bytes to the map reader from an in-memory stream, the way the profiling pass uses it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "base/xGeneral.h"
#include "maps/TNTFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
    TNTFile map;
    try {
        map.setStream(in);
        const std::string *name = map.getAnimationNameAt(0);
        if (name && name->size() > 128)
            __builtin_trap();
        map.readTileAverages();
        // A bounded walk over the first cells, plus a few beyond the grid: the header may claim any size.
        const int64_t cells = std::min<int64_t>(int64_t(map.width()) * map.height(), 4096) + 4;
        for (int64_t i = 0; i < cells && map.width() > 0; ++i) {
            map.getAnimationNameAt(i);
            map.getTerrainAt(int32_t(i % map.width()), int32_t(i / map.width()));
        }
    } catch (const xGeneral &) {
    }
    // Again from the start, the first rows whole, as the profiling pass reads them; a header that setStream
    // accepts holds no more cells than the file, so a row buffer of the width is bounded by the input.
    std::istringstream again(std::string(reinterpret_cast<const char *>(data), size));
    TNTFile rows;
    try {
        rows.setStream(again);
    } catch (const xGeneral &) {
        return 0;
    }
    try {
        rows.readTileAverages();
    } catch (const xGeneral &) {
    }
    std::vector<uint8_t> terrain(rows.height() > 0 ? size_t(rows.width()) : 0);
    for (int32_t y = 0; y < std::min(rows.height(), 64); ++y) {
        rows.terrainRow(y, terrain.data());
        if (const uint16_t *features = rows.featureRow(y))
            for (int32_t x = 0; x < rows.width(); ++x)
                if (features[x] < rows.featureNames().size() && rows.featureNames()[features[x]].size() > 128)
                    __builtin_trap();
    }
    return 0;
}
