// Feeds arbitrary bytes to the map reader from an in-memory stream, the way the profiling pass uses it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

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
    return 0;
}
