// Land, water and void, and the ground's facts, from cells given directly and from a map file.
#include <gtest/gtest.h>

#include "maps/TNTWriter.h"
#include "terrain/Ground.h"
#include "tests/common/MapBuilder.h"

using namespace prospectra;

namespace {

// The 3 by 2 cells are given row by row. The limit of 50 is tried from both sides, and void is
// laid once over a height below the sea and once over one above it.
TEST(Ground, CellsBelowTheSeaAreWaterAndVoidMarksNoGround) {
    // Heights 49, 50, 51 at sea level 50: only 49 lies below. Void wins over water.
    const std::vector<uint8_t> heights = {49, 50, 51, 10, 200, 0};
    // Values other than kVoidFeature leave the kind to the height: the cell with 3 stays land at
    // 51, and the one with 0xFFFD stays water at 0.
    const std::vector<uint16_t> features = {0xFFFF, 0xFFFF, 3, kVoidFeature, kVoidFeature, 0xFFFD};
    const Ground ground = makeGround(3, 2, 50, heights, features);
    EXPECT_EQ(ground.kinds, (std::vector<CellKind>{CellKind::Water, CellKind::Land, CellKind::Land, CellKind::Void,
                                                   CellKind::Void, CellKind::Water}));
    // Each fact is optional, since a ground may have nothing to take it from; the next test holds
    // the cases where it stays empty.
    const GroundFacts facts = groundFacts(ground);
    EXPECT_EQ(facts.seaLevel, 50);
    // The void cells' heights (10, 200) are no ground's.
    EXPECT_EQ(facts.minHeight, 0);
    EXPECT_EQ(facts.maxHeight, 51);
    // ASSERT ends the test here when the share is empty, so the next line never dereferences an
    // empty optional.
    ASSERT_TRUE(facts.waterShare);
    EXPECT_DOUBLE_EQ(*facts.waterShare, 100.0 * 2 / 6); // of all cells, void ones too
}

TEST(Ground, OddSeaLevelsAndEmptyOrVoidMapsGiveNoMadeUpFigures) {
    struct Case {
        const char *what;
        int32_t width, height, seaLevel;
        uint16_t feature;
        // Empty means the fact must not be given. A ground of void cells alone has no lowest
        // height, yet it still has 4 cells to divide by, so its water share is 0.0; with no cells
        // at all the share is empty too.
        std::optional<int32_t> seaLevelFact, lowest;
        std::optional<double> waterShare;
    };
    for (const Case &c : {
             Case{"sea level below 0", 2, 2, -1, 0xFFFF, std::nullopt, 30, std::nullopt},
             Case{"sea level above 255", 2, 2, 256, 0xFFFF, std::nullopt, 30, std::nullopt},
             Case{"sea level 255: all but 255 is water", 2, 2, 255, 0xFFFF, 255, 30, 100.0},
             Case{"all void", 2, 2, 50, kVoidFeature, 50, std::nullopt, 0.0},
             Case{"no cells", 0, 0, 50, 0xFFFF, 50, std::nullopt, std::nullopt},
         }) {
        SCOPED_TRACE(c.what);
        // At height 30 every cell that is not void lies below both valid sea levels, 50 and 255,
        // which is why the share can only be 100, 0 or empty.
        const std::vector<uint8_t> heights(size_t(c.width * c.height), 30);
        const std::vector<uint16_t> features(heights.size(), c.feature);
        const Ground ground = makeGround(c.width, c.height, c.seaLevel, heights, features);
        const GroundFacts facts = groundFacts(ground);
        EXPECT_EQ(facts.seaLevel, c.seaLevelFact);
        EXPECT_EQ(facts.minHeight, c.lowest);
        EXPECT_EQ(facts.waterShare, c.waterShare);
        // Which kind such cells get is left open; the test only rules out land.
        if (!ground.seaLevelKnown()) {
            for (CellKind kind : ground.kinds) {
                EXPECT_NE(kind, CellKind::Land) << "no land is made up without a sea level";
            }
        }
    }
}

TEST(Ground, ReadFromTheMapFileWithTheHeadersSeaLevel) {
    TNTContents plan;
    plan.width = 4;
    plan.height = 2;
    plan.seaLevel = 40;
    plan.tileGraphics = {uniformTile(7)};
    // Cells 1 to 3 step over the sea level of 40: 39 is water, 40 and 41 are land.
    plan.heights = {10, 39, 40, 41, 255, 0, 100, 100};
    plan.featureNames = {"Rock"};
    plan.cellFeatures.assign(8, TNTContents::kNoFeature);
    // Cell 6 is column 2 of row 1 (1 * 4 + 2). Its height of 100 would make it land if it were not
    // void.
    plan.cellFeatures[6] = kVoidFeature;
    plan.place(7, 1, 0);
    const std::string bytes = testing_support::buildMap(plan);
    std::istringstream in(bytes);
    TNTFile map;
    ASSERT_TRUE(map.setStream(in));
    EXPECT_EQ(map.header().seaLevel, 40);
    const Result<Ground> ground = readGround(map);
    ASSERT_TRUE(ground) << ground.error().text();
    // The void cell keeps its 100 here; only its kind says that it is no ground.
    EXPECT_EQ(ground->heights, plan.heights);
    EXPECT_EQ(ground->kinds, (std::vector<CellKind>{CellKind::Water, CellKind::Water, CellKind::Land, CellKind::Land,
                                                    CellKind::Land, CellKind::Water, CellKind::Void, CellKind::Land}));
}

} // namespace
