#pragma once
// Movement classes: the game moves each unit by its class in gamedata\moveinfo.tdf ([CLASS0], [CLASS1] …,
// each with Name, FootprintX, FootprintZ, MaxSlope, MaxWaterSlope, MinWaterDepth, MaxWaterDepth). A class
// decides which positions of a map a unit can stand on, and so its reach by land.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terrain/Ground.h"

namespace prospectra {

// Where the game keeps its movement classes, in the search roots' "gamedata" directory.
inline constexpr const char *kMoveInfoName = "moveinfo.tdf";

struct MoveClass {
    std::string name;
    int32_t footprintX = 1;
    int32_t footprintZ = 1;
    // Absent limits are none: slopes up to 255 (a height's whole range), any depth.
    int32_t maxSlope = 255;
    int32_t maxWaterSlope = 255;
    int32_t minWaterDepth = -10000;
    int32_t maxWaterDepth = 10000;

    bool operator==(const MoveClass &) const = default;
};

// The classes of the file's text, in its order: every top-level section with a Name. A number that does
// not read as one leaves its default; footprints below 1 are taken as 1, so that a unit covers its own
// cell. None for a text that is no definition-file text.
std::optional<std::vector<MoveClass>> readMoveClasses(std::string_view text);

// The class of the name, without regard to case; null when the file has none of that name.
const MoveClass *findMoveClass(const std::vector<MoveClass> &classes, std::string_view name);

// A feature that stands in a unit's way: `blocking=1` in its definition, covering footprintx x footprintz
// cells from its own cell towards east and south.
struct BlockingFeature {
    int32_t footprintX = 1;
    int32_t footprintZ = 1;
};

// Per cell, row by row, whether a feature stands in the way (width x height entries). `featureAt` gives
// the blocking feature on cell (x, y), if any.
template <typename FeatureAt>
std::vector<uint8_t> blockedCells(int32_t width, int32_t height, FeatureAt featureAt) {
    // Each footprint marks its corners in a grid of differences, whose sums over rows and columns then
    // count the footprints over each cell: one visit a cell, however large the footprints.
    const size_t w = size_t(width) + 1;
    std::vector<int32_t> marks(w * (size_t(height) + 1), 0);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (const std::optional<BlockingFeature> feature = featureAt(x, y)) {
                const size_t right = size_t(std::min<int64_t>(int64_t(x) + feature->footprintX, width));
                const size_t bottom = size_t(std::min<int64_t>(int64_t(y) + feature->footprintZ, height));
                marks[size_t(y) * w + size_t(x)] += 1;
                marks[size_t(y) * w + right] -= 1;
                marks[bottom * w + size_t(x)] -= 1;
                marks[bottom * w + right] += 1;
            }
    std::vector<uint8_t> blocked(size_t(width) * size_t(height), 0);
    std::vector<int32_t> above(w, 0);
    for (int32_t y = 0; y < height; ++y) {
        int32_t row = 0;
        for (int32_t x = 0; x < width; ++x) {
            row += marks[size_t(y) * w + size_t(x)];
            above[size_t(x)] += row;
            blocked[size_t(y) * size_t(width) + size_t(x)] = above[size_t(x)] > 0;
        }
    }
    return blocked;
}

// Per position, row by row, whether a unit of the class can stand there: every cell of its footprint from
// that position passable and inside the map. A cell is not passable when it is void or blocked, too deep
// or too shallow (its lowest corner below sea level − MaxWaterDepth, or its highest above sea level −
// MinWaterDepth), or too steep (highest − lowest above the limit: MaxWaterSlope under water, the smaller of
// MaxSlope and MaxWaterSlope on land). A cell's corners are its own height and those of its east, south and
// south-east neighbours where they exist. With an unknown sea level nothing can be stood on.
std::vector<uint8_t> standablePositions(const Ground &ground, const MoveClass &moveClass,
                                        const std::vector<uint8_t> &blocked);

} // namespace prospectra
