// Movement classes: the game's file as the community ships it, and which positions a class can stand on.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "terrain/MapLand.h"
#include "terrain/MoveClass.h"
#include "tests/common/RealData.h"
#include "tests/terrain/DrawnGround.h"

using namespace prospectra;

namespace {

std::string realFile(const std::string &path) {
    std::ifstream in(std::string(PROSPECTRA_REALDATA_DIR) + "/" + path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(MoveClasses, TheCommunitysFileWithItsLeftOutKeys) {
    SKIP_WITHOUT_REALDATA();
    const std::string text = realFile("gamedata/moveinfo.tdf");
    ASSERT_FALSE(text.empty()) << "the community's moveinfo.tdf is missing";
    const std::optional<std::vector<MoveClass>> classes = readMoveClasses(text);
    ASSERT_TRUE(classes);
    ASSERT_EQ(classes->size(), 15u);
    EXPECT_EQ((*classes)[0], (MoveClass{"KBOTSS2", 2, 2, 32, 255, -10000, 12}));
    // A boat says nothing of slopes, a hovercraft nothing of depths: those limits are none.
    EXPECT_EQ((*classes)[6], (MoveClass{"BOATD3", 3, 3, 255, 255, 15, 10000}));
    EXPECT_EQ((*classes)[13], (MoveClass{"TANKHOVER4", 4, 4, 12, 255, -10000, 10000}));
    EXPECT_EQ(findMoveClass(*classes, "tankhover3"), &(*classes)[14]);
    EXPECT_EQ(findMoveClass(*classes, "TANK"), nullptr);
}

TEST(MoveClasses, OddFilesGiveWhatTheySayAndNoMore) {
    EXPECT_FALSE(readMoveClasses("[CLASS0]\n{\n  Name = A;\n")); // cut short
    EXPECT_EQ(readMoveClasses("")->size(), 0u);
    const auto classes = readMoveClasses("[A]{FootprintX=3;}\n[B]{Name=B; FootprintX=0; FootprintZ=-4; MaxSlope=x1;}");
    ASSERT_TRUE(classes);
    ASSERT_EQ(classes->size(), 1u); // a section without a Name is no class
    EXPECT_EQ((*classes)[0], (MoveClass{"B", 1, 1, 255, 255, -10000, 10000}));
}

// One row of cells at the given heights (sea level 50), and which positions a class stands on.
std::string standingRow(const std::vector<uint8_t> &heights, const MoveClass &moveClass,
                        const std::vector<uint8_t> &blocked = {}) {
    const std::vector<uint16_t> features(heights.size(), 0xFFFF);
    const Ground ground = makeGround(int32_t(heights.size()), 1, 50, heights, features);
    std::string row;
    for (uint8_t standable : standablePositions(ground, moveClass, blocked))
        row += standable ? 'o' : 'x';
    return row;
}

TEST(MoveClasses, SlopesDepthsAndFootprintsDecideWhereAUnitStands) {
    struct Case {
        const char *what;
        std::vector<uint8_t> heights;
        MoveClass moveClass;
        std::string standing;
    };
    const MoveClass walker{"W", 1, 1, 10, 255, -10000, 10000};
    for (const Case &c : std::vector<Case>{
             // A cell's slope is its own height against its east neighbour's (the only one in one row).
             {"a step of exactly the limit passes, one more does not", {60, 70, 81, 81}, walker, "oxoo"},
             {"under water the water slope counts", {10, 40, 40}, {"S", 1, 1, 10, 25, -10000, 10000}, "xoo"},
             {"on land the smaller of the two slopes counts", {60, 75, 75}, {"L", 1, 1, 20, 12, -10000, 10000},
              "xoo"},
             {"too deep: lowest corner below sea level - MaxWaterDepth", {40, 39, 60},
              {"D", 1, 1, 255, 255, -10000, 10}, "xxo"},
             {"too shallow: highest corner above sea level - MinWaterDepth", {30, 35, 36, 60},
              {"B", 1, 1, 255, 255, 15, 10000}, "oxxx"},
             {"a footprint of 2 needs both cells, inside the map", {60, 60, 60, 99, 99}, {"F", 2, 1, 255, 255, -10000, 10000},
              "oooox"},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(standingRow(c.heights, c.moveClass), c.standing);
    }
    EXPECT_EQ(standingRow({60, 60, 60, 60}, walker, {0, 1, 0, 0}), "oxoo") << "a blocked cell";
}

TEST(MoveClasses, BlockingFeaturesCoverTheirFootprintFromTheirOwnCell) {
    const auto blocked = blockedCells(5, 4, [](int32_t x, int32_t y) -> std::optional<BlockingFeature> {
        if (x == 1 && y == 1) return BlockingFeature{2, 3};
        if (x == 4 && y == 3) return BlockingFeature{9, 9}; // cut by the map's edges
        return std::nullopt;
    });
    EXPECT_EQ(blocked, (std::vector<uint8_t>{0, 0, 0, 0, 0, //
                                             0, 1, 1, 0, 0, //
                                             0, 1, 1, 0, 0, //
                                             0, 1, 1, 0, 1}));
}

// A cliff splits the map for a slope-limited class: the starts on either side are islands to it, and each
// side is its start's, while any land walker crosses.
TEST(MoveClasses, ACliffIsAWallToASlopeLimitedClassOnly) {
    const std::vector<uint8_t> heights = {60, 60, 60, 200, 200, 200, //
                                          60, 60, 60, 200, 200, 200};
    const std::vector<uint16_t> features(heights.size(), 0xFFFF);
    const Ground ground = makeGround(6, 2, 50, heights, features);
    const std::vector<MapStart> starts = {{1, 0, 0}, {2, 5, 1}};
    const MoveClass tracked{"T", 1, 1, 20, 255, -10000, 10000};
    const LandReach walking = reachByLand(ground, starts);
    EXPECT_EQ(walking.island, (std::vector<bool>{false, false}));
    const LandReach climbing = reachByLand(6, 2, standablePositions(ground, tracked, {}), starts);
    EXPECT_EQ(testing_support::ownersOf(climbing.owner, 6, starts), (std::vector<std::string>{"11-222", "11-222"}));
    EXPECT_EQ(climbing.island, (std::vector<bool>{true, true}));
}

} // namespace
