// The player counts of a map's `players` fact, as makers write them, and garbage.
#include <gtest/gtest.h>

#include "terrain/PlayerCounts.h"

using namespace prospectra;

namespace {

TEST(PlayerCounts, ListsRangesAndSingleNumbersAsMakersWriteThem) {
    // The listed counts are expected in rising order, each once. Of these the usable ones run from
    // 2 up to the number of starts, so "8" and "0, 1, 99" leave none for four starts.
    struct Case {
        std::string text;
        std::vector<int> listed;
        std::vector<int> usableWithFourStarts;
    };
    // The literals with \x93 and \x96 are split because a hex escape would take the digit 3 after
    // it as part of itself.
    for (const Case &c : std::vector<Case>{
             {"2, 4", {2, 4}, {2, 4}},
             {"2-4", {2, 3, 4}, {2, 3, 4}},
             {"2 to 8", {2, 3, 4, 5, 6, 7, 8}, {2, 3, 4}},
             {"8", {8}, {}},
             {" 4 , 2 ,2 ", {2, 4}, {2, 4}},
             {"2 4", {2, 4}, {2, 4}},
             {"4-2", {2, 3, 4}, {2, 3, 4}},
             {"2\xE2\x80\x93" "3", {2, 3}, {2, 3}},
             {"2\x96" "3", {2, 3}, {2, 3}},
             {"2 TO 3", {2, 3}, {2, 3}},
             {"2, 4,", {2, 4}, {2, 4}},
             {"0, 1, 99", {0, 1, 99}, {}},
             {"1-2000000000", {}, {2, 3, 4}}, // cut at 1000 counts, so a wild range costs nothing
             {"", {}, {}},
             {"lots", {}, {}},
             {"2 players", {}, {}},
             {"2-", {}, {}},
             {"2 tons", {}, {}},
             {"-3", {}, {}},
         }) {
        SCOPED_TRACE(c.text);
        // This row's listed column is only a placeholder, so the long list is not compared; its
        // usable counts still are.
        if (c.text != "1-2000000000") {
            EXPECT_EQ(listedPlayerCounts(c.text), c.listed);
        }
        EXPECT_EQ(usablePlayerCounts(c.text, 4), c.usableWithFourStarts);
    }
}

} // namespace
