#pragma once
// Builds map (TNT) files for tests and benchmarks, field by field as the map reader expects them.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct PlacedFeature {
    int32_t x, y;
    uint16_t number; // index into the map's name table
};

struct MapPlan {
    int32_t width = 0, height = 0;           // in cells, even
    std::vector<std::string> featureNames;   // the name table
    std::vector<PlacedFeature> features;     // every other cell holds 65535 (no feature)
    std::vector<std::string> tileGraphics;   // 1024 bytes each
    // Tile number of the tile at tile column tx, row ty.
    uint16_t (*tileAt)(int32_t tx, int32_t ty, const MapPlan &) = nullptr;
};

inline void put32(std::string &bytes, size_t at, int32_t value) {
    for (int k = 0; k < 4; ++k) bytes[at + k] = char((uint32_t(value) >> (8 * k)) & 0xFF);
}

inline std::string buildMap(const MapPlan &plan) {
    const int32_t tilesWide = plan.width / 2, tilesHigh = plan.height / 2;
    const int64_t cells = int64_t(plan.width) * plan.height;
    const int64_t tileMap = 48;                       // header
    const int64_t attributes = tileMap + 2 * int64_t(tilesWide) * tilesHigh;
    const int64_t graphics = attributes + 4 * cells;
    const int64_t nameTable = graphics + 1024 * int64_t(plan.tileGraphics.size());
    std::string bytes(size_t(nameTable + 132 * int64_t(plan.featureNames.size())), '\0');
    put32(bytes, 0, 0x2000);
    put32(bytes, 4, plan.width);
    put32(bytes, 8, plan.height);
    put32(bytes, 12, int32_t(tileMap));
    put32(bytes, 16, int32_t(attributes));
    put32(bytes, 20, int32_t(graphics));
    put32(bytes, 24, int32_t(plan.tileGraphics.size()));
    put32(bytes, 28, int32_t(plan.featureNames.size()));
    put32(bytes, 32, int32_t(nameTable));
    for (int32_t ty = 0; ty < tilesHigh; ++ty)
        for (int32_t tx = 0; tx < tilesWide; ++tx) {
            const uint16_t tile = plan.tileAt ? plan.tileAt(tx, ty, plan) : 0;
            const size_t at = size_t(tileMap + 2 * (int64_t(ty) * tilesWide + tx));
            bytes[at] = char(tile & 0xFF);
            bytes[at + 1] = char(tile >> 8);
        }
    for (int64_t cell = 0; cell < cells; ++cell) {
        bytes[size_t(attributes + 4 * cell + 1)] = char(0xFF);
        bytes[size_t(attributes + 4 * cell + 2)] = char(0xFF);
    }
    for (const PlacedFeature &f : plan.features) {
        const size_t at = size_t(attributes + 4 * (int64_t(f.y) * plan.width + f.x));
        bytes[at + 1] = char(f.number & 0xFF);
        bytes[at + 2] = char(f.number >> 8);
    }
    for (size_t t = 0; t < plan.tileGraphics.size(); ++t)
        std::copy_n(plan.tileGraphics[t].begin(), std::min<size_t>(1024, plan.tileGraphics[t].size()),
                    bytes.begin() + graphics + int64_t(1024 * t));
    for (size_t i = 0; i < plan.featureNames.size(); ++i)
        bytes.replace(size_t(nameTable) + 132 * i + 4, plan.featureNames[i].size(), plan.featureNames[i]);
    return bytes;
}

} // namespace testing_support
