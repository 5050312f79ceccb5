#pragma once
// What each cell of a map is to a walking unit: land, water or void. A cell is water when its height lies
// below the map's sea level, void when its feature number marks void, and land otherwise.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/Result.h"
#include "maps/TNTFile.h"

namespace prospectra {

enum class CellKind : uint8_t { Land, Water, Void };

// The feature number the game's maps give to cells that are no ground at all.
inline constexpr uint16_t kVoidFeature = 0xFFFC;

struct Ground {
    int32_t width = 0; // in cells
    int32_t height = 0;
    int32_t seaLevel = 0;          // as the map's header writes it
    std::vector<uint8_t> heights;  // per cell, row by row
    std::vector<CellKind> kinds;   // per cell, row by row

    // A sea level outside 0 to 255, the range of a height, is none the game draws: water, land and every
    // figure that rests on them are then unknown.
    bool seaLevelKnown() const { return seaLevel >= 0 && seaLevel <= 255; }
    bool land(int32_t x, int32_t y) const { return kinds[size_t(y) * size_t(width) + size_t(x)] == CellKind::Land; }
};

// The ground of cells given row by row (heights and feature numbers, width x height each).
Ground makeGround(int32_t width, int32_t height, int32_t seaLevel, std::span<const uint8_t> heights,
                  std::span<const uint16_t> features);

// The ground of the map, read row by row. Fails (origin "TNTFile::heightRow") when a row cannot be read.
Result<Ground> readGround(TNTFile &map);

// The map facts of the ground: the sea level, the lowest and highest height of the cells that are not
// void, and the water cells' share of all cells in per cent. A figure that the map cannot give is missing:
// the sea level and the share when the sea level is unknown, the heights when every cell is void.
struct GroundFacts {
    std::optional<int32_t> seaLevel;
    std::optional<int32_t> minHeight;
    std::optional<int32_t> maxHeight;
    std::optional<double> waterShare; // 0 to 100
};
GroundFacts groundFacts(const Ground &ground);

} // namespace prospectra
