#include "terrain/MapLand.h"

#include "terrain/PlayerCounts.h"

namespace prospectra {

const LandReach *MapLand::reachFor(size_t count) const {
    if (!reach)
        return nullptr;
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
    ReachScratch scratch;
    const auto reachOf = [&](const std::vector<MapStart> &some) {
        return reachByLand(land.ground.width, land.ground.height, standable, some, scratch);
    };
    land.reach = reachOf(starts);
    // One pass per count: the first N starts divide the land among themselves, so no pass over all of them
    // can answer for them.
    for (int count : land.playerCounts) {
        if (size_t(count) == starts.size()) {
            land.reachOfFirst.emplace_back();
            continue;
        }
        land.reachOfFirst.push_back(reachOf(std::vector<MapStart>(starts.begin(), starts.begin() + count)));
    }
    return land;
}

} // namespace prospectra
