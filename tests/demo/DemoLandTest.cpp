// The demo installation shows every figure of the land: water, a map that a sea splits with starts on both
// sides, island starts, and an escarpment that its heavy movement class cannot climb while its walker can.
// The maps are read back from the files as written, and the land figured by the terrain library.
#include "DemoSupport.h"
#include "tests/common/TempDir.h"
#include "tagen/Installation.h"

#include "terrain/Ground.h"
#include "terrain/LandReach.h"
#include "terrain/MoveClass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

using namespace prospectra;

namespace {

using demo_test::archivedBytes;
using demo_test::mapBytes;
using demo_test::OtaView;
using demo_test::TntView;

struct DemoMap {
    const InstalledMap *installed = nullptr;
    Ground ground;
    std::vector<MapStart> starts;
};

// The full demo as scripts/demo makes it, generated once for all tests of this file.
class DemoLand : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = new TempDir;
        s_installation = new Installation(generateInstallation({game(), 1, false}));
        s_maps = new std::vector<DemoMap>;
        for (const InstalledMap &map : s_installation->maps) {
            const TntView view(mapBytes(game(), map, s_folder->path()));
            DemoMap read{&map, makeGround(view.width, view.height, view.seaLevel, view.heights, view.cellFeatures), {}};
            for (size_t s = 0; s < map.starts.size(); ++s)
                read.starts.push_back({int(s + 1), map.starts[s].x, map.starts[s].y});
            s_maps->push_back(std::move(read));
        }
    }
    static void TearDownTestSuite()
    {
        delete s_maps;
        delete s_installation;
        delete s_folder;
    }
    static std::filesystem::path game() { return s_folder->path() / "game"; }
    // The maps made around the landform; the demo has at least one.
    static std::vector<const DemoMap *> shaped(Landform landform)
    {
        std::vector<const DemoMap *> found;
        for (const DemoMap &map : *s_maps)
            if (map.installed->plan.landform == landform)
                found.push_back(&map);
        EXPECT_FALSE(found.empty());
        return found;
    }

    static inline TempDir *s_folder = nullptr;
    static inline Installation *s_installation = nullptr;
    static inline std::vector<DemoMap> *s_maps = nullptr;
};

// Which starts share one piece of ground: those whose territories by land touch, chained. Two positions
// side by side are one straight move apart, so touching territories are joined by a walk.
std::vector<std::set<int>> landGroups(const LandReach &reach, size_t startCount)
{
    std::vector<size_t> parent(startCount);
    std::iota(parent.begin(), parent.end(), size_t(0));
    auto root = [&](size_t i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    for (int32_t y = 0; y < reach.height; ++y)
        for (int32_t x = 0; x < reach.width; ++x) {
            const uint8_t here = reach.ownerAt(x, y);
            if (here == kNoStart)
                continue;
            for (const auto &[nx, ny] : {std::pair{x + 1, y}, std::pair{x, y + 1}})
                if (nx < reach.width && ny < reach.height && reach.ownerAt(nx, ny) != kNoStart)
                    parent[root(here)] = root(reach.ownerAt(nx, ny));
        }
    std::map<size_t, std::set<int>> groups;
    for (size_t s = 0; s < startCount; ++s)
        groups[root(s)].insert(int(s + 1));
    std::vector<std::set<int>> result;
    for (auto &[rootIndex, group] : groups)
        result.push_back(group);
    return result;
}

TEST_F(DemoLand, HasWaterAndDryLand)
{
    double most = 0, least = 100;
    for (const DemoMap &map : *s_maps) {
        const GroundFacts facts = groundFacts(map.ground);
        ASSERT_TRUE(facts.waterShare) << map.installed->plan.name;
        most = std::max(most, *facts.waterShare);
        least = std::min(least, *facts.waterShare);
    }
    EXPECT_GE(most, 40.0);
    EXPECT_EQ(least, 0.0);
}

// The channel splits its map into pieces that each hold several starts: no start is an island, and yet not
// every start can walk to every other.
TEST_F(DemoLand, TheChannelSplitsItsMapWithStartsOnBothSides)
{
    for (const DemoMap *map : shaped(Landform::Channel)) {
        SCOPED_TRACE(map->installed->plan.name);
        const LandReach reach = reachByLand(map->ground, map->starts);
        EXPECT_EQ(std::count(reach.island.begin(), reach.island.end(), true), 0);
        const auto groups = landGroups(reach, map->starts.size());
        EXPECT_GE(groups.size(), 2u);
        for (const auto &group : groups)
            EXPECT_GE(group.size(), 2u);
    }
}

TEST_F(DemoLand, EveryStartOfTheIslandsMapIsAnIsland)
{
    for (const DemoMap *map : shaped(Landform::Islands)) {
        SCOPED_TRACE(map->installed->plan.name);
        const LandReach reach = reachByLand(map->ground, map->starts);
        ASSERT_GE(reach.island.size(), 2u);
        EXPECT_EQ(std::count(reach.island.begin(), reach.island.end(), true), std::ptrdiff_t(reach.island.size()));
    }
}

// The installation's own movement classes, read from its archive: the walker crosses the escarpment, the
// heavy tracked class stays on the side it starts on.
TEST_F(DemoLand, TheEscarpmentStopsTheHeavyClassButNotTheWalker)
{
    const auto bytes = archivedBytes(game() / "totala1.hpi", "gamedata\\moveinfo.tdf", s_folder->path());
    ASSERT_FALSE(bytes.empty());
    const std::optional<std::vector<MoveClass>> classes = readMoveClasses(std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(classes);
    ASSERT_EQ(classes->size(), 3u);
    const MoveClass *walker = findMoveClass(*classes, "KBOTDEMO1");
    const MoveClass *heavy = findMoveClass(*classes, "TANKHEAVY3");
    ASSERT_TRUE(walker && heavy && findMoveClass(*classes, "HOVERDEMO3"));

    for (const DemoMap *shapedMap : shaped(Landform::Escarpment)) {
        const DemoMap &map = *shapedMap;
        SCOPED_TRACE(map.installed->plan.name);
        // The groups that hold a start the class can stand on: a start it cannot stand on is a group of
        // its own, which says nothing about the escarpment.
        const auto groupsOf = [&](const MoveClass &move) {
            const LandReach reach =
                reachByLand(map.ground.width, map.ground.height, standablePositions(map.ground, move, {}), map.starts);
            std::vector<std::set<int>> standing;
            for (const auto &group : landGroups(reach, map.starts.size()))
                if (std::any_of(group.begin(), group.end(), [&](int number) {
                        const MapStart &start = map.starts[size_t(number - 1)];
                        return reach.ownerAt(start.x, start.y) == number - 1;
                    }))
                    standing.push_back(group);
            return standing;
        };
        EXPECT_EQ(groupsOf(*walker).size(), 1u);
        EXPECT_GE(groupsOf(*heavy).size(), 2u);
        // Without a class every land cell is walkable: the step alone divides nobody.
        EXPECT_EQ(landGroups(reachByLand(map.ground, map.starts), map.starts.size()).size(), 1u);
    }
}

} // namespace
