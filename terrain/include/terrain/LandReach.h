#pragma once
// Territories by land: which start position reaches each cell first when units walk. Moves go from a
// position to any of its 8 neighbours; a straight move costs 1, a diagonal one √2, and a diagonal move is
// allowed only when both positions beside it can be stood on. A start's ground distance to a position is
// its cheapest path; the position belongs to the start of the smallest distance, of equal ones to the
// lower number. Distances are compared exactly (a + b√2 with whole a and b), so a tie is a tie.
#include <cstdint>
#include <vector>

#include "maps/OtaFile.h"
#include "terrain/Ground.h"

namespace prospectra {

inline constexpr uint8_t kNoStart = 0xFF;

struct LandReach {
    int32_t width = 0;
    int32_t height = 0;
    // Per position, row by row: the index into the starts of the start whose territory by land holds it, or
    // kNoStart for a position that cannot be stood on or that no start reaches.
    std::vector<uint8_t> owner;
    // Per start: no other start can be reached from it by land. A start on a position that cannot be stood
    // on reaches nothing. With fewer than two starts nobody is an island: there is no neighbour to walk to.
    std::vector<bool> island;

    uint8_t ownerAt(int32_t x, int32_t y) const { return owner[size_t(y) * size_t(width) + size_t(x)]; }
};

// One multi-source pass over the positions from every start at once. `standable` holds, per position row
// by row, whether a unit can stand there (width x height entries). At most 127 starts take part; those
// beyond reach nothing.
LandReach reachByLand(int32_t width, int32_t height, const std::vector<uint8_t> &standable,
                      const std::vector<MapStart> &starts);

// The territories by land of the first N starts, for each N of `counts` (in that order; an N above the
// number of starts takes them all), as reachByLand gives them for those starts alone. One pass grows from
// the fewest starts to the most, so the work is that of one pass plus what the later starts take. It takes
// `standable` to release it as soon as it is read.
std::vector<LandReach> reachOfFirst(int32_t width, int32_t height, std::vector<uint8_t> standable,
                                    const std::vector<MapStart> &starts, std::vector<size_t> counts);

// Every land cell can be stood on: the reach of a unit that walks on any land.
LandReach reachByLand(const Ground &ground, const std::vector<MapStart> &starts);

} // namespace prospectra
