// Each start's share of weighted cells, worked out by hand on a few cells each, and fairness.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "maps/StartShares.h"

using namespace prospectra;

namespace {

// The weight is signed because cells of zero and negative weight are tried too.
struct Cell {
    int32_t x, y;
    int64_t weight;
};

// What one start must end with: the number of its cells and the sum of their weights.
struct Expected {
    int64_t cells, total;
};

} // namespace

TEST(StartShares, NearestStartTakesTheCell) {
    struct Case {
        const char *what;
        std::vector<MapStart> starts;
        std::vector<Cell> cells;
        std::vector<Expected> shares;
    };
    // In the first tie, cells (2,0) and (2,5) have squared distances of 4 and 29 to both starts,
    // so start 1 gets 2 cells and 3 + 4 = 7. A cell of weight 0 or less must raise neither the
    // total nor the cell count.
    const std::vector<Case> cases = {
        {"each to the nearer", {{1, 0, 0}, {2, 10, 0}}, {{1, 0, 5}, {9, 0, 7}, {4, 3, 2}}, {{2, 7}, {1, 7}}},
        {"straight line, not steps: (4,4) is nearer (9,0) than (0,0)",
         {{1, 0, 0}, {2, 9, 0}}, {{5, 4, 1}}, {{0, 0}, {1, 1}}},
        {"a tie goes to the lower number", {{1, 0, 0}, {2, 4, 0}}, {{2, 0, 3}, {2, 5, 4}}, {{2, 7}, {0, 0}}},
        {"a tie goes to the lower number, listed second", {{2, 0, 0}, {7, 0, 4}}, {{0, 2, 3}}, {{1, 3}, {0, 0}}},
        {"weight 0 or less belongs to nobody", {{1, 0, 0}, {2, 9, 9}}, {{0, 1, 0}, {9, 8, -3}, {1, 1, 2}}, {{1, 2}, {0, 0}}},
        {"one start takes every weighted cell", {{3, 5, 5}}, {{0, 0, 1}, {63, 63, 2}, {5, 5, 0}}, {{2, 3}}},
        {"on the start itself", {{1, 2, 2}, {2, 3, 2}}, {{3, 2, 9}}, {{0, 0}, {1, 9}}},
        {"no starts", {}, {{1, 1, 5}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The shares stand in the order of the starts and grow cell by cell. Without starts the
        // list is empty, and adding a cell must leave it so.
        std::vector<StartShare> shares = emptyShares(c.starts);
        for (const Cell &cell : c.cells)
            addToShares(shares, cell.x, cell.y, cell.weight);
        // The loop below indexes the expected shares by the same number, so a different size has
        // to end the test first.
        ASSERT_EQ(shares.size(), c.shares.size());
        for (size_t i = 0; i < shares.size(); ++i) {
            EXPECT_EQ(shares[i].start, c.starts[i]);
            EXPECT_EQ(shares[i].cells, c.shares[i].cells) << "start " << c.starts[i].number;
            EXPECT_EQ(shares[i].total, c.shares[i].total) << "start " << c.starts[i].number;
        }
    }
}

TEST(StartShares, FairnessIsSmallestOverLargest) {
    struct Case {
        std::vector<int64_t> totals;
        // No value means that fairness is undefined, which is not the same as 0.0, the least fair
        // result.
        std::optional<double> fairness;
    };
    // Fewer than two starts, or totals that are all 0, have no fairness. 10, 40 and 20 give 10 /
    // 40 = 0.25, and a single start with 0 beside a richer one gives 0.0.
    const std::vector<Case> cases = {
        {{}, std::nullopt},   {{50}, std::nullopt},     {{0, 0}, std::nullopt},  {{30, 30}, 1.0},
        {{10, 40, 20}, 0.25}, {{0, 12}, 0.0},           {{12, 0, 12}, 0.0},      {{2, 3}, 2.0 / 3.0},
    };
    for (const Case &c : cases) {
        // Position and cell count are the same for every start, so only the totals can make a
        // difference.
        std::vector<StartShare> shares;
        for (size_t i = 0; i < c.totals.size(); ++i)
            shares.push_back({{int(i) + 1, 0, 0}, 1, c.totals[i]});
        EXPECT_EQ(fairness(shares), c.fairness) << testing::PrintToString(c.totals);
    }
}

// The texts every output writes: the fairness with 3 decimals (none without one), a share in whole per cent.
TEST(StartShares, FairnessAndShareTexts) {
    // The last two pairs sit on either side of the rounding limit: 1 / 2000 = 0.0005 shows as
    // 0.001, while 1 / 2001 falls just below and shows as 0.000.
    const std::vector<std::pair<std::vector<int64_t>, std::string>> fairnessCases = {
        {{}, ""}, {{50}, ""}, {{0, 0}, ""}, {{30, 30}, "1.000"}, {{2, 3}, "0.667"}, {{5000, 7000}, "0.714"},
        {{0, 12}, "0.000"}, {{1, 2000}, "0.001"}, {{1, 2001}, "0.000"},
    };
    for (const auto &[totals, text] : fairnessCases) {
        std::vector<StartShare> shares;
        for (size_t i = 0; i < totals.size(); ++i)
            shares.push_back({{int(i) + 1, 0, 0}, 1, totals[i]});
        EXPECT_EQ(fairnessText(shares), text) << testing::PrintToString(totals);
    }
    // {total, sum, per cent}: halves round up, so three equal thirds show 33 each and 1/200 shows 1.
    const std::vector<std::tuple<int64_t, int64_t, int64_t>> shareCases = {
        {50, 90, 56}, {40, 90, 44}, {1, 3, 33}, {2, 3, 67}, {1, 200, 1}, {1, 201, 0}, {0, 7, 0}, {7, 7, 100},
    };
    for (const auto &[total, sum, percent] : shareCases)
        EXPECT_EQ(sharePercent(total, sum), percent) << total << " of " << sum;
}
