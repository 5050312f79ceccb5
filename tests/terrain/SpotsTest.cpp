// Spots: which cells of weight one extractor could cover together, where a spot lies, and the nearest
// spots of a start.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "terrain/Spots.h"

using namespace prospectra;

namespace {

// Two cells join when they differ by at most 2 on both axes; being near on one axis alone is not
// enough.
TEST(Spots, CellsTwoApartJoinThreeApartDoNotAndJoiningIsTransitive) {
    struct Case {
        const char *what;
        std::vector<WeightedCell> cells;
        size_t spots;
    };
    // The ends of the chain lie 6 apart and still share a spot through the cells between them. In
    // the row on weights only the first cell counts, so one spot is left.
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

// The second spot's cells weigh 1 and 3, which puts it at x = 3 / 4 = 0.75 and y = 39 / 4 = 9.75,
// nearer to the heavier cell.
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

// Crowded and sparse scatters, with cells given twice, at negative and far positions, held to every pair
// compared with every other.
TEST(Spots, AgreeWithComparingEveryPairOnRandomScatters) {
    std::mt19937 random(1218);
    for (int round = 0; round < 200; ++round) {
        // Up to 59 cells crowd onto 3 by 3 positions in one round and are strewn over 200 by 200
        // in another.
        const int32_t spread = std::array{3, 8, 30, 200}[size_t(round) % 4];
        std::vector<WeightedCell> cells;
        for (size_t n = random() % 60; n > 0; --n) {
            // A repeated cell is no duplicate to be dropped: it adds its weight and its count to
            // the spot once more.
            if (!cells.empty() && random() % 9 == 0) {
                cells.push_back(cells[random() % cells.size()]);
                continue;
            }
            const int32_t offset = round % 5 == 0 ? -1000000 : 0;
            // Weights run from -1 to 3, so the scatters also hold cells that must be left out.
            cells.push_back({offset + int32_t(random() % uint32_t(spread)), offset + int32_t(random() % uint32_t(spread)),
                             int64_t(random() % 5) - 1});
        }
        SCOPED_TRACE(::testing::Message() << "round " << round << ", " << cells.size() << " cells");

        std::vector<WeightedCell> kept;
        std::copy_if(cells.begin(), cells.end(), std::back_inserter(kept), [](auto &c) { return c.weight > 0; });
        // Sorted by row and then column, the first cell met of each group is also the one that
        // sets the order of the spots.
        std::stable_sort(kept.begin(), kept.end(), [](auto &a, auto &b) { return std::pair(a.y, a.x) < std::pair(b.y, b.x); });
        std::vector<size_t> group(kept.size());
        std::iota(group.begin(), group.end(), size_t(0));
        // Passes repeat until one changes nothing, as a smaller index may need several to travel
        // along a chain. Indexes only ever fall, so the loop ends.
        for (bool changed = true; changed;) { // the smallest index of every cell it is joined to
            changed = false;
            for (size_t i = 0; i < kept.size(); ++i)
                for (size_t j = 0; j < kept.size(); ++j)
                    if (std::abs(kept[i].x - kept[j].x) <= 2 && std::abs(kept[i].y - kept[j].y) <= 2 &&
                        group[j] < group[i]) {
                        group[i] = group[j];
                        changed = true;
                    }
        }
        std::vector<Spot> expected;
        std::vector<size_t> firsts;
        for (size_t i = 0; i < kept.size(); ++i) {
            // The place of a group's index in firsts is the place of its spot in expected. An
            // index not found yet gives firsts.size(), which opens a new spot.
            const size_t at = size_t(std::find(firsts.begin(), firsts.end(), group[i]) - firsts.begin());
            if (at == firsts.size()) {
                firsts.push_back(group[i]);
                expected.emplace_back();
            }
            // x and y hold weighted sums here and are divided by the total only in the comparison
            // below.
            expected[at].x += double(kept[i].weight) * kept[i].x;
            expected[at].y += double(kept[i].weight) * kept[i].y;
            expected[at].total += kept[i].weight;
            expected[at].cells += 1;
        }
        const std::vector<Spot> spots = groupSpots(cells);
        ASSERT_EQ(spots.size(), expected.size());
        for (size_t s = 0; s < spots.size(); ++s) {
            EXPECT_EQ(spots[s].total, expected[s].total);
            EXPECT_EQ(spots[s].cells, expected[s].cells);
            // Exact equality is fair: the sums are whole numbers far below 2^53, so a double holds
            // them exactly in whatever order they are added.
            EXPECT_EQ(spots[s].x, expected[s].x / double(expected[s].total));
            EXPECT_EQ(spots[s].y, expected[s].y / double(expected[s].total));
        }
    }
}

TEST(Spots, NearestSpotsOfAStartWhateverTheirTerritory) {
    const std::vector<Spot> spots = {{3, 4, 1, 1}, {0, 1, 1, 1}, {30, 40, 1, 1}, {6, 8, 1, 1}};
    // The distances are 5, 1, 50 and 10; the nearest three come back in rising order, and 50 is
    // left out.
    EXPECT_EQ(nearestSpotDistances({1, 0, 0}, spots), (std::vector<double>{1, 5, 10}));
    // With fewer than three spots the list is just shorter, not padded.
    EXPECT_EQ(nearestSpotDistances({1, 0, 0}, {spots[0]}), (std::vector<double>{5}));
    EXPECT_TRUE(nearestSpotDistances({1, 0, 0}, {}).empty());
    // Of two starts equally near, the first.
    EXPECT_EQ(nearestStartTo({{1, 0, 0}, {2, 4, 0}}, 2, 7), 0u);
    // The result is an index, not a start's number: start 2, at 1.5 against 2.5, is index 1.
    EXPECT_EQ(nearestStartTo({{1, 0, 0}, {2, 4, 0}}, 2.5, 0), 1u);
}

} // namespace
