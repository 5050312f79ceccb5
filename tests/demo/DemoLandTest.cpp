// The demo installation shows every figure of the land: water, a map that a sea splits with starts on both
// sides, island starts, and an escarpment that its heavy movement class cannot climb while its walker can.
// The maps are read back from the files as written, and the land figured by the terrain library.
#include "DemoSupport.h"
#include "tests/common/TempDir.h"
#include "tagen/Installation.h"

#include "terrain/Ground.h"
#include "terrain/LandReach.h"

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

// A movement class of the demo's moveinfo.tdf, with the limits the demo's classes give.
struct MoveClass {
    std::string name;
    int footprint = 1;
    int maxSlope = 255;
    int maxWaterDepth = 10000;
};

std::string trimmed(const std::string &text)
{
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Where a unit of the class can stand, by the game's rules for a class without a water slope or a least
// depth of its own (blocking features left out: the escarpment's cells hold none that matter here).
std::vector<uint8_t> standable(const Ground &ground, const MoveClass &move)
{
    const int32_t w = ground.width, h = ground.height;
    auto at = [&](int32_t x, int32_t y) { return int(ground.heights[size_t(y) * size_t(w) + size_t(x)]); };
    std::vector<uint8_t> passable(size_t(w) * size_t(h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            int low = at(x, y), high = low;
            for (const auto &[nx, ny] : {std::pair{x + 1, y}, std::pair{x, y + 1}, std::pair{x + 1, y + 1}})
                if (nx < w && ny < h) {
                    low = std::min(low, at(nx, ny));
                    high = std::max(high, at(nx, ny));
                }
            const bool deep = low < ground.seaLevel - move.maxWaterDepth;
            const bool isVoid = ground.kinds[size_t(y) * size_t(w) + size_t(x)] == CellKind::Void;
            passable[size_t(y) * size_t(w) + size_t(x)] = !deep && !isVoid && high - low <= move.maxSlope;
        }
    std::vector<uint8_t> result(passable.size());
    for (int32_t y = 0; y + move.footprint <= h; ++y)
        for (int32_t x = 0; x + move.footprint <= w; ++x) {
            bool all = true;
            for (int dy = 0; dy < move.footprint && all; ++dy)
                for (int dx = 0; dx < move.footprint && all; ++dx)
                    all = passable[size_t(y + dy) * size_t(w) + size_t(x + dx)] != 0;
            result[size_t(y) * size_t(w) + size_t(x)] = all;
        }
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
    const OtaView moveInfo(std::string(bytes.begin(), bytes.end()));
    std::map<std::string, MoveClass> classes;
    for (int c = 0;; ++c) {
        const std::string section = "CLASS" + std::to_string(c);
        if (moveInfo.namesIn(section).empty())
            break;
        MoveClass move;
        for (const auto &field : moveInfo.fields) {
            if (field.section != section)
                continue;
            const std::string name = trimmed(field.name), value = trimmed(field.value);
            if (name == "Name")
                move.name = value;
            else if (name == "FootprintX")
                move.footprint = std::stoi(value);
            else if (name == "MaxSlope")
                move.maxSlope = std::stoi(value);
            else if (name == "MaxWaterDepth")
                move.maxWaterDepth = std::stoi(value);
        }
        classes[move.name] = move;
    }
    ASSERT_EQ(classes.size(), 3u);
    ASSERT_TRUE(classes.count("KBOTDEMO1") && classes.count("TANKHEAVY3") && classes.count("HOVERDEMO3"));

    for (const DemoMap *shapedMap : shaped(Landform::Escarpment)) {
        const DemoMap &map = *shapedMap;
        SCOPED_TRACE(map.installed->plan.name);
        // The groups that hold a start the class can stand on: a start it cannot stand on is a group of
        // its own, which says nothing about the escarpment.
        const auto groupsOf = [&](const MoveClass &move) {
            const LandReach reach =
                reachByLand(map.ground.width, map.ground.height, standable(map.ground, move), map.starts);
            std::vector<std::set<int>> standing;
            for (const auto &group : landGroups(reach, map.starts.size()))
                if (std::any_of(group.begin(), group.end(), [&](int number) {
                        const MapStart &start = map.starts[size_t(number - 1)];
                        return reach.ownerAt(start.x, start.y) == number - 1;
                    }))
                    standing.push_back(group);
            return standing;
        };
        EXPECT_EQ(groupsOf(classes["KBOTDEMO1"]).size(), 1u);
        EXPECT_GE(groupsOf(classes["TANKHEAVY3"]).size(), 2u);
        // Without a class every land cell is walkable: the step alone divides nobody.
        EXPECT_EQ(landGroups(reachByLand(map.ground, map.starts), map.starts.size()).size(), 1u);
    }
}

} // namespace
