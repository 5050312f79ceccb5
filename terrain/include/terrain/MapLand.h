#pragma once
// The land of one map, made once and read by the figures of every survey of it: its ground, the
// territories by land of all its starts, and those of the first N starts for each player count N the map
// is made for.
#include <cstdint>
#include <optional>
#include <vector>

#include "maps/OtaFile.h"
#include "maps/TNTFile.h"
#include "terrain/Ground.h"
#include "terrain/LandReach.h"
#include "terrain/MoveClass.h"

namespace prospectra {

struct MapLand {
    Ground ground;
    std::optional<std::string> moveClass; // the class the reach follows; none: every land cell is walkable
    std::vector<MapStart> starts;
    std::vector<int> playerCounts; // the usable counts of the map's `players` fact, ascending
    // Reach of all starts; none when the sea level is unknown, so that no territory by land is made up.
    std::optional<LandReach> reach;
    // Per player count, the reach of the first N starts; the count of all starts shares `reach`.
    std::vector<LandReach> reachOfFirst;

    // The reach of the first `count` starts (all when count is the number of starts); null when unknown.
    const LandReach *reachFor(size_t count) const;
    int startsOnWater() const;
    // Null when the reach is unknown.
    std::optional<int> islandStarts() const;
};

// Reads the ground and makes every reach: over every land cell, or with a class over the positions a unit
// of the class can stand on (see standablePositions; `blocked` as blockedCells gives it, empty for none).
// Fails as readGround does.
Result<MapLand> surveyLand(TNTFile &map, const std::vector<MapStart> &starts, const MapFacts &facts,
                           const MoveClass *moveClass = nullptr, const std::vector<uint8_t> &blocked = {});

} // namespace prospectra
