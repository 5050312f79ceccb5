// Territories by land and islands, on grounds drawn as text (see DrawnGround.h).
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <queue>
#include <random>

#include "terrain/LandReach.h"
#include "tests/terrain/DrawnGround.h"

using namespace prospectra;
using testing_support::drawGround;
using testing_support::ownersOf;

namespace {

// The owners are written the way ownersOf writes them, and islands holds one flag per start in
// number order.
struct ReachCase {
    const char *what;
    std::vector<std::string> ground;
    std::vector<std::string> owners;
    std::vector<bool> islands;
};

// Two starts are compared by the cost of their walks, not by straight distance, and a start is an
// island when its walk gets to no other start.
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
        // A case may leave its islands empty to have the owners checked alone.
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
    // All four cells with x + y = 3 cost the two starts the same. At the corner (3, 0), for
    // example, each needs three straight moves.
    const LandReach reach = reachByLand(drawn.ground, drawn.starts);
    EXPECT_EQ(ownersOf(reach.owner, reach.width, drawn.starts),
              (std::vector<std::string>{"1111", "1112", "1122", "1222"}));
}

TEST(LandReach, TenStartsOnOneCellAndStartsOnVoidOrAllWater) {
    {
        SCOPED_TRACE("ten starts on one cell");
        auto drawn = drawGround({"....", "...."});
        drawn.starts.clear();
        // A drawn cell has room for one start only, so ten on the same cell are added by hand.
        for (int n = 1; n <= 10; ++n)
            drawn.starts.push_back({n, 1, 1});
        const LandReach reach = reachByLand(drawn.ground, drawn.starts);
        // All ten have equal costs to every cell, so the lowest number takes the whole ground.
        EXPECT_EQ(ownersOf(reach.owner, reach.width, drawn.starts), (std::vector<std::string>{"1111", "1111"}));
        // Each start reaches the others at no cost, so none is an island, though nine of them own
        // nothing: the flag is about reaching starts, not about territory.
        EXPECT_EQ(reach.island, std::vector<bool>(10, false));
    }
    {
        SCOPED_TRACE("a start on void and one off the ground's edge reach nothing");
        auto drawn = drawGround({"#...2"});
        // Owners are indexes into this list, so start 1 goes in front to keep the list in number
        // order; the drawn start 2 moves to index 1.
        drawn.starts.insert(drawn.starts.begin(), MapStart{1, 0, 0});
        drawn.starts.push_back({3, 99, 0});
        const LandReach reach = reachByLand(drawn.ground, drawn.starts);
        EXPECT_EQ(ownersOf(reach.owner, reach.width, drawn.starts), (std::vector<std::string>{"-2222"}));
        // Start 2 owns four cells and is an island all the same, as neither of the other two can
        // be walked to.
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
    // 300 is no height a cell can have, so the sea level counts as unknown and no cell as land,
    // although all stand at 100. Even the starts' own cells stay without an owner.
    const Ground ground = makeGround(2, 2, 300, heights, features);
    const LandReach reach = reachByLand(ground, {{1, 0, 0}, {2, 1, 1}});
    EXPECT_EQ(reach.owner, std::vector<uint8_t>(4, kNoStart));
}

// A large open map against the straight-line rule it must agree with where nothing is in the way: on open
// land the cheapest walk to a cell is max(dx, dy) - min(dx, dy) + min(dx, dy)√2, whose order between two
// starts the test works out with whole numbers.
TEST(LandReach, OpenLandAgreesWithTheOctileDistanceEverywhere) {
    std::vector<std::string> rows(37, std::string(53, '.'));
    // The rows hold no digits, so drawn.starts is empty and this list is used in its place. Its
    // numbers rise with the index, so the lower index wins ties just as the lower number does.
    const std::vector<MapStart> starts = {{1, 3, 4}, {2, 40, 30}, {3, 20, 10}, {4, 50, 2}};
    const auto drawn = drawGround(rows);
    const LandReach reach = reachByLand(drawn.ground, starts);
    // With d = a1 - a2 and e = b2 - b1 the question becomes d > e√2. Both sides are squared to
    // stay in whole numbers, which keeps the order only when their signs are minded. For 3 against
    // 2√2, d is 3 and e is 2, and 9 > 8 says that 3 is longer.
    const auto longer = [](int64_t a1, int64_t b1, int64_t a2, int64_t b2) { // a1 + b1√2 > a2 + b2√2
        const int64_t d = a1 - a2, e = b2 - b1;
        // For e >= 0 the left side must be positive as well. For e < 0 any d from 0 up is longer,
        // and a negative d is longer only while its square is the smaller one.
        return e >= 0 ? (d > 0 && d * d > 2 * e * e) : (d > 0 || d * d < 2 * e * e);
    };
    for (int32_t y = 0; y < 37; ++y)
        for (int32_t x = 0; x < 53; ++x) {
            size_t best = 0;
            int64_t bestA = 0, bestB = 0;
            for (size_t i = 0; i < starts.size(); ++i) {
                const int64_t dx = std::abs(x - starts[i].x), dy = std::abs(y - starts[i].y);
                // From start 1 at (3, 4) to cell (0, 0), dx is 3 and dy is 4: one straight move
                // and three diagonal ones, 1 + 3√2.
                const int64_t a = std::max(dx, dy) - std::min(dx, dy), b = std::min(dx, dy);
                // The first start is taken without comparing, as bestA and bestB hold no cost yet.
                // A later one must be strictly nearer, so a tie stays with the lower index.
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

namespace {

// The rule itself, walked the plain way for a comparison: one shortest-path search per start with exact
// costs, then each position to the start of the smallest cost, of equal ones the lower index.
struct ExactCost {
    // Counts of moves, not a sum in floating point: two walks with the same moves in another order
    // then compare as exactly equal, which the tie rule depends on.
    int64_t straight = 0, diagonal = 0;
    bool operator<(const ExactCost &other) const { // a1 + b1√2 < a2 + b2√2
        // The same squaring as in the test above, turned round to ask for less. For 1 + 2√2
        // against 4, d is -3 and e is -2; both are negative and 9 > 8, so the first is smaller,
        // 3.83 to 4.
        const int64_t d = straight - other.straight, e = other.diagonal - diagonal;
        return e >= 0 ? (d < 0 || d * d < 2 * e * e) : (d < 0 && d * d > 2 * e * e);
    }
    // √2 is irrational, so two costs have the same value only if both counts match. Comparing the
    // members therefore agrees with the order above.
    bool operator==(const ExactCost &) const = default;
};

// A shortest-path search that gives each position its cheapest cost from (x0, y0), or an empty
// optional where no walk leads. A start off the ground or on a blocked position leaves the whole
// field empty.
std::vector<std::optional<ExactCost>> walkFrom(int32_t width, int32_t height, const std::vector<uint8_t> &standable,
                                               int32_t x0, int32_t y0) {
    std::vector<std::optional<ExactCost>> cost(size_t(width) * size_t(height));
    const auto at = [width](int32_t x, int32_t y) { return size_t(y) * size_t(width) + size_t(x); };
    // The bounds are tested first, as a negative coordinate would turn into a huge index in at().
    const auto open = [&](int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < width && y < height && standable[at(x, y)]; };
    if (!open(x0, y0))
        return cost;
    using Entry = std::pair<ExactCost, std::pair<int32_t, int32_t>>;
    // A priority_queue puts its greatest entry on top, so the comparison is reversed to take out
    // the cheapest.
    const auto later = [](const Entry &a, const Entry &b) { return b.first < a.first; };
    std::priority_queue<Entry, std::vector<Entry>, decltype(later)> queue(later);
    cost[at(x0, y0)] = ExactCost{};
    queue.push({ExactCost{}, {x0, y0}});
    while (!queue.empty()) {
        // The entry is copied out, as pop() destroys the one that top() refers to.
        const auto [c, xy] = queue.top();
        queue.pop();
        const auto [x, y] = xy;
        // A position is queued again each time a cheaper walk to it turns up, and its old entries
        // stay in the queue. An entry whose cost is no longer the recorded one is skipped here.
        if (!(*cost[at(x, y)] == c))
            continue;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx == 0 && dy == 0) || !open(x + dx, y + dy))
                    continue;
                const bool diagonal = dx != 0 && dy != 0;
                // A diagonal move needs both positions beside it open, so no walk slips between
                // two blocked corners.
                if (diagonal && !(open(x + dx, y) && open(x, y + dy)))
                    continue;
                // The bool counts as 0 or 1, so exactly one of the two counts grows by one.
                const ExactCost next{c.straight + !diagonal, c.diagonal + diagonal};
                std::optional<ExactCost> &there = cost[at(x + dx, y + dy)];
                // Only a strictly cheaper walk is queued; an equal one would bring the same costs
                // again.
                if (!there || next < *there) {
                    there = next;
                    queue.push({next, {x + dx, y + dy}});
                }
            }
    }
    return cost;
}

// The owners and islands by the rule, from one search per start.
LandReach exactReach(int32_t width, int32_t height, const std::vector<uint8_t> &standable,
                     const std::vector<MapStart> &starts) {
    std::vector<std::vector<std::optional<ExactCost>>> costs;
    // Starts from index 127 on get an empty field of full size, so they own nothing and reach
    // nothing, while costs[i][at] stays a valid index for them.
    for (size_t i = 0; i < starts.size(); ++i)
        costs.push_back(i < 127 ? walkFrom(width, height, standable, starts[i].x, starts[i].y)
                                : std::vector<std::optional<ExactCost>>(standable.size()));
    LandReach reach;
    reach.owner.assign(standable.size(), kNoStart);
    for (size_t at = 0; at < standable.size(); ++at) {
        std::optional<ExactCost> best;
        // Starts are tried in index order and must be strictly cheaper to take over, which gives
        // ties to the lower index. The cast to uint8_t loses nothing, as only indexes up to 126
        // have costs.
        for (size_t i = 0; i < starts.size(); ++i)
            if (costs[i][at] && (!best || *costs[i][at] < *best)) {
                best = costs[i][at];
                reach.owner[at] = uint8_t(i);
            }
    }
    reach.island.assign(starts.size(), false);
    // With fewer than two starts the loop does not run, and a lone start keeps its false.
    for (size_t i = 0; i < starts.size() && starts.size() >= 2; ++i) {
        bool alone = true;
        for (size_t j = 0; j < starts.size() && alone; ++j) {
            const MapStart &other = starts[j];
            // A start off the ground has no position in the cost field, so this has to be known
            // before the field is indexed.
            const bool onGround = other.x >= 0 && other.y >= 0 && other.x < width && other.y < height;
            // A start past the limit does not count as reached either, even where the walk of
            // start i gets to its position.
            if (j != i && onGround && costs[i][size_t(other.y) * size_t(width) + size_t(other.x)] && j < 127)
                alone = false;
        }
        reach.island[i] = alone;
    }
    return reach;
}

// Grounds of every shape the pass must handle: empty, one cell, one row or column, odd sizes; open or
// crowded with blocked positions; starts off the ground, on blocked positions, on one position together,
// and more starts than the pass takes (127). The growing pass of the first N starts is held to the same
// rule for counts in any order, repeated, and beyond the number of starts.
TEST(LandReach, AgreesWithOneExactSearchPerStartOnRandomGrounds) {
    // The fixed seed repeats the same grounds on each run. Draws are cut down with % because the
    // results of the standard distributions may differ between libraries.
    std::mt19937 random(20261218);
    const std::vector<std::pair<int32_t, int32_t>> shapes = {{0, 0}, {0, 5}, {1, 1}, {1, 17}, {23, 1}, {2, 2},
                                                             {7, 5}, {16, 16}, {31, 9}, {40, 33}};
    for (int round = 0; round < 240; ++round) {
        const auto [width, height] = shapes[size_t(round) % shapes.size()];
        // The shape changes every round and the blocked share every ten, so 40 rounds pair each
        // shape with each share. Round 57 gives shape 7, 16 x 16, and 57 / 10 % 4 = 1, so 10%
        // blocked.
        const int blockedPercent = std::array{0, 10, 35, 60}[size_t(round / int(shapes.size())) % 4];
        std::vector<uint8_t> standable(size_t(width) * size_t(height));
        for (uint8_t &s : standable)
            s = int(random() % 100) >= blockedPercent;
        // Every 23rd round, from round 0 on, goes past the limit of 127; the others have 0 to 5
        // starts.
        const size_t startCount = round % 23 == 0 ? 130 : random() % 6;
        std::vector<MapStart> starts;
        for (size_t i = 0; i < startCount; ++i) {
            // Gives -1 to width + 1, so some starts fall off either side. Adding 3 also keeps the
            // divisor above 0 on a ground of width 0.
            const int32_t x = int32_t(random() % uint32_t(width + 3)) - 1, y = int32_t(random() % uint32_t(height + 3)) - 1;
            if (i > 0 && random() % 7 == 0)
                starts.push_back({int(i) + 1, starts[i - 1].x, starts[i - 1].y});
            else
                starts.push_back({int(i) + 1, x, y});
        }
        SCOPED_TRACE(::testing::Message() << "round " << round << ": " << width << " x " << height << ", "
                                          << starts.size() << " starts, " << blockedPercent << "% blocked");
        const LandReach expected = exactReach(width, height, standable, starts);
        const LandReach reach = reachByLand(width, height, standable, starts);
        ASSERT_EQ(reach.owner, expected.owner);
        ASSERT_EQ(reach.island, expected.island);

        std::vector<size_t> counts;
        // Up to three counts from 0 to one more than there are starts, in the order they are drawn
        // and perhaps repeated. The + 2 keeps the divisor above 0 when there are no starts.
        for (size_t n = random() % 4; n > 0; --n)
            counts.push_back(random() % (starts.size() + 2));
        const std::vector<LandReach> grown = reachOfFirst(width, height, standable, starts, counts);
        ASSERT_EQ(grown.size(), counts.size());
        for (size_t k = 0; k < counts.size(); ++k) {
            // A count beyond the list stands for all the starts, and grown[k] must answer
            // counts[k] whatever the order of the counts.
            const size_t count = std::min(counts[k], starts.size());
            SCOPED_TRACE(::testing::Message() << "the first " << count);
            const LandReach first = exactReach(width, height, standable,
                                               std::vector<MapStart>(starts.begin(), starts.begin() + ptrdiff_t(count)));
            ASSERT_EQ(grown[k].owner, first.owner);
            ASSERT_EQ(grown[k].island, first.island);
        }
    }
}

} // namespace
