/*
 * Gathers a map's ground, its starts and the land they reach, and answers questions about them.
 * surveyLand fills the MapLand: the ground first, then the positions that can be stood on, then
 * one call of reachOfFirst for all counts. Without a known sea level it stops before the last two
 * and leaves reach unset, and reachFor and islandStarts then answer with nothing.
 */
#include "terrain/MapLand.h"

#include "terrain/PlayerCounts.h"

namespace prospectra {

const LandReach *MapLand::reachFor(size_t count) const {
    if (!reach)
        return nullptr;
    // Tested first because surveyLand leaves an empty LandReach in reachOfFirst for a player count
    // equal to all starts.
    if (count == starts.size())
        return &*reach;
    for (size_t i = 0; i < playerCounts.size() && i < reachOfFirst.size(); ++i)
        if (size_t(playerCounts[i]) == count)
            return &reachOfFirst[i];
    return nullptr;
}

int MapLand::startsOnWater() const {
    int count = 0;
    for (const MapStart &start : starts)
        if (start.x >= 0 && start.y >= 0 && start.x < ground.width && start.y < ground.height &&
            ground.kinds[size_t(start.y) * size_t(ground.width) + size_t(start.x)] == CellKind::Water)
            ++count;
    // With no known sea level makeGround marks every cell that is not void as water, so the count
    // would mean nothing.
    return ground.seaLevelKnown() ? count : 0;
}

std::optional<int> MapLand::islandStarts() const {
    if (!reach)
        return std::nullopt;
    int count = 0;
    for (bool island : reach->island)
        count += island;
    return count;
}

Result<MapLand> surveyLand(TNTFile &map, const std::vector<MapStart> &starts, const MapFacts &facts,
                           const MoveClass *moveClass, const std::vector<uint8_t> &blocked) {
    Result<Ground> ground = readGround(map);
    if (!ground)
        return ground.error();
    MapLand land;
    land.ground = std::move(*ground);
    land.starts = starts;
    land.playerCounts = usablePlayerCounts(facts.players.value_or(""), starts.size());
    if (!land.ground.seaLevelKnown())
        return land;
    std::vector<uint8_t> standable;
    if (moveClass) {
        land.moveClass = moveClass->name;
        standable = standablePositions(land.ground, *moveClass, blocked);
    } else {
        standable.resize(land.ground.kinds.size());
        for (size_t i = 0; i < standable.size(); ++i)
            standable[i] = land.ground.kinds[i] == CellKind::Land;
    }
    // The counts and all starts in one growing pass: the first N starts divide the land among themselves,
    // so no pass over all of them alone can answer for them.
    std::vector<size_t> counts(land.playerCounts.begin(), land.playerCounts.end());
    // Added last so that back() below is the answer for all starts. With 4 starts and player
    // counts 2 and 4 the list is 2, 4, 4, and the middle answer is replaced by an empty one.
    counts.push_back(starts.size());
    std::vector<LandReach> reaches =
        reachOfFirst(land.ground.width, land.ground.height, std::move(standable), starts, std::move(counts));
    land.reach = std::move(reaches.back());
    reaches.pop_back();
    for (size_t i = 0; i < reaches.size(); ++i)
        land.reachOfFirst.push_back(size_t(land.playerCounts[i]) == starts.size() ? LandReach{} : std::move(reaches[i]));
    return land;
}

} // namespace prospectra
