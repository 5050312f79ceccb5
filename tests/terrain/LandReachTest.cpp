// Territories by land and islands, on grounds drawn as text (see DrawnGround.h).
#include <gtest/gtest.h>

#include "terrain/LandReach.h"
#include "tests/terrain/DrawnGround.h"

using namespace prospectra;
using testing_support::drawGround;
using testing_support::ownersOf;

namespace {

struct ReachCase {
    const char *what;
    std::vector<std::string> ground;
    std::vector<std::string> owners;
    std::vector<bool> islands;
};

TEST(LandReach, TerritoriesFollowTheCheapestWalkAndTiesGoToTheLowerNumber) {
    const std::vector<ReachCase> cases = {
        {"open land: the middle column is a tie, which start 1 wins",
         {"1...2"},
         {"11122"},
         {false, false}},
        {"a water channel splits the map: each side its own start's, and both are islands",
         {"1.~..",
          "..~.2",
          "..~.."},
         {"11-22",
          "11-22",
          "11-22"},
         {true, true}},
        {"a wall makes the walk longer than the straight line: the cells behind it are start 2's",
         {"1#...",
          ".#...",
          ".#..2",
          "....."},
         {"1-222",
          "1-222",
          "1-222",
          "12222"},
         {false, false}},
        {"a diagonal between two water cells is no way across",
         {"1~",
          "~2"},
         {"1-",
          "-2"},
         {true, true}},
        {"a start on water reaches nothing and is an island; the others share the land",
         {"1..2..*"},
         {"112222-"},
         {false, false, true}},
    };
    for (const ReachCase &c : cases) {
        SCOPED_TRACE(c.what);
        const auto drawn = drawGround(c.ground);
        const LandReach reach = reachByLand(drawn.ground, drawn.starts);
        EXPECT_EQ(ownersOf(reach.owner, reach.width, drawn.starts), c.owners);
        if (!c.islands.empty()) {
            EXPECT_EQ(reach.island, c.islands);
        }
    }
}

TEST(LandReach, TiesAreExactAcrossStraightAndDiagonalMoves) {
    // Cells (2, 1) and (1, 2) are 1 + √2 from start 1 at (0, 0) and from start 2 at (3, 3), reached through
    // different orders of moves; start 1 must win them, as it wins every exact tie on the cross diagonal.
    const auto drawn = drawGround({"1...",
                                   "....",
                                   "....",
                                   "...2"});
    const LandReach reach = reachByLand(drawn.ground, drawn.starts);
    EXPECT_EQ(ownersOf(reach.owner, reach.width, drawn.starts),
              (std::vector<std::string>{"1111", "1112", "1122", "1222"}));
}

TEST(LandReach, TenStartsOnOneCellAndStartsOnVoidOrAllWater) {
    {
        SCOPED_TRACE("ten starts on one cell");
        auto drawn = drawGround({"....", "...."});
        drawn.starts.clear();
        for (int n = 1; n <= 10; ++n)
            drawn.starts.push_back({n, 1, 1});
        const LandReach reach = reachByLand(drawn.ground, drawn.starts);
        EXPECT_EQ(ownersOf(reach.owner, reach.width, drawn.starts), (std::vector<std::string>{"1111", "1111"}));
        EXPECT_EQ(reach.island, std::vector<bool>(10, false));
    }
    {
        SCOPED_TRACE("a start on void and one off the ground's edge reach nothing");
        auto drawn = drawGround({"#...2"});
        drawn.starts.insert(drawn.starts.begin(), MapStart{1, 0, 0});
        drawn.starts.push_back({3, 99, 0});
        const LandReach reach = reachByLand(drawn.ground, drawn.starts);
        EXPECT_EQ(ownersOf(reach.owner, reach.width, drawn.starts), (std::vector<std::string>{"-2222"}));
        EXPECT_EQ(reach.island, (std::vector<bool>{true, true, true}));
    }
    {
        SCOPED_TRACE("all water");
        const auto drawn = drawGround({"*~~*"});
        const LandReach reach = reachByLand(drawn.ground, drawn.starts);
        EXPECT_EQ(ownersOf(reach.owner, reach.width, drawn.starts), (std::vector<std::string>{"----"}));
        EXPECT_EQ(reach.island, (std::vector<bool>{true, true}));
    }
    {
        SCOPED_TRACE("one start alone is no island: there is nobody to reach");
        const auto drawn = drawGround({"~1~"});
        const LandReach reach = reachByLand(drawn.ground, drawn.starts);
        EXPECT_EQ(reach.island, (std::vector<bool>{false}));
    }
}

TEST(LandReach, WithoutASeaLevelNothingIsReachedByLand) {
    const std::vector<uint8_t> heights(4, 100);
    const std::vector<uint16_t> features(4, 0xFFFF);
    const Ground ground = makeGround(2, 2, 300, heights, features);
    const LandReach reach = reachByLand(ground, {{1, 0, 0}, {2, 1, 1}});
    EXPECT_EQ(reach.owner, std::vector<uint8_t>(4, kNoStart));
}

// A large open map against the straight-line rule it must agree with where nothing is in the way: on open
// land the cheapest walk to a cell is max(dx, dy) - min(dx, dy) + min(dx, dy)√2, whose order between two
// starts the test works out with whole numbers.
TEST(LandReach, OpenLandAgreesWithTheOctileDistanceEverywhere) {
    std::vector<std::string> rows(37, std::string(53, '.'));
    const std::vector<MapStart> starts = {{1, 3, 4}, {2, 40, 30}, {3, 20, 10}, {4, 50, 2}};
    const auto drawn = drawGround(rows);
    const LandReach reach = reachByLand(drawn.ground, starts);
    const auto longer = [](int64_t a1, int64_t b1, int64_t a2, int64_t b2) { // a1 + b1√2 > a2 + b2√2
        const int64_t d = a1 - a2, e = b2 - b1;
        return e >= 0 ? (d > 0 && d * d > 2 * e * e) : (d > 0 || d * d < 2 * e * e);
    };
    for (int32_t y = 0; y < 37; ++y)
        for (int32_t x = 0; x < 53; ++x) {
            size_t best = 0;
            int64_t bestA = 0, bestB = 0;
            for (size_t i = 0; i < starts.size(); ++i) {
                const int64_t dx = std::abs(x - starts[i].x), dy = std::abs(y - starts[i].y);
                const int64_t a = std::max(dx, dy) - std::min(dx, dy), b = std::min(dx, dy);
                if (i == 0 || longer(bestA, bestB, a, b)) {
                    best = i;
                    bestA = a;
                    bestB = b;
                }
            }
            ASSERT_EQ(reach.ownerAt(x, y), best) << "at " << x << ", " << y;
        }
}

} // namespace
