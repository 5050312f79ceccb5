// Spots: which cells of weight one extractor could cover together, where a spot lies, and the nearest
// spots of a start.
#include <gtest/gtest.h>

#include "terrain/Spots.h"

using namespace prospectra;

namespace {

TEST(Spots, CellsTwoApartJoinThreeApartDoNotAndJoiningIsTransitive) {
    struct Case {
        const char *what;
        std::vector<WeightedCell> cells;
        size_t spots;
    };
    for (const Case &c : {
             Case{"two apart on both axes", {{10, 10, 1}, {12, 12, 1}}, 1},
             Case{"three apart on one axis", {{10, 10, 1}, {13, 10, 1}}, 2},
             Case{"three apart on the other", {{10, 10, 1}, {11, 13, 1}}, 2},
             Case{"a chain of cells two apart is one spot", {{0, 0, 1}, {2, 0, 1}, {4, 0, 1}, {6, 2, 1}}, 1},
             Case{"weight 0 and below carries nothing and bridges nothing", {{0, 0, 1}, {2, 0, 0}, {4, 0, -5}}, 1},
             Case{"no cells", {}, 0},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(groupSpots(c.cells).size(), c.spots);
    }
}

TEST(Spots, APositionIsTheWeightedMeanAndSpotsComeInTheOrderOfTheirFirstCell) {
    // Given in no order: the spot of (20, 5) comes first, as its first cell lies in an earlier row.
    const std::vector<Spot> spots = groupSpots({{1, 10, 3}, {0, 9, 1}, {20, 5, 7}});
    ASSERT_EQ(spots.size(), 2u);
    EXPECT_DOUBLE_EQ(spots[0].x, 20);
    EXPECT_DOUBLE_EQ(spots[0].y, 5);
    EXPECT_EQ(spots[0].total, 7);
    EXPECT_DOUBLE_EQ(spots[1].x, (0 * 1 + 1 * 3) / 4.0);
    EXPECT_DOUBLE_EQ(spots[1].y, (9 * 1 + 10 * 3) / 4.0);
    EXPECT_EQ(spots[1].total, 4);
    EXPECT_EQ(spots[1].cells, 2);
}

TEST(Spots, NearestSpotsOfAStartWhateverTheirTerritory) {
    const std::vector<Spot> spots = {{3, 4, 1, 1}, {0, 1, 1, 1}, {30, 40, 1, 1}, {6, 8, 1, 1}};
    EXPECT_EQ(nearestSpotDistances({1, 0, 0}, spots), (std::vector<double>{1, 5, 10}));
    EXPECT_EQ(nearestSpotDistances({1, 0, 0}, {spots[0]}), (std::vector<double>{5}));
    EXPECT_TRUE(nearestSpotDistances({1, 0, 0}, {}).empty());
    // Of two starts equally near, the first.
    EXPECT_EQ(nearestStartTo({{1, 0, 0}, {2, 4, 0}}, 2, 7), 0u);
    EXPECT_EQ(nearestStartTo({{1, 0, 0}, {2, 4, 0}}, 2.5, 0), 1u);
}

} // namespace
