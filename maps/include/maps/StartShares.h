#pragma once
// Each start position's share of a survey, and how evenly the survey is shared out between the starts.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "maps/OtaFile.h"

namespace prospectra {

struct StartShare {
    MapStart start;
    int64_t cells = 0; // cells of weight above 0 nearest to this start
    int64_t total = 0; // the sum of their weights

    bool operator==(const StartShare &) const = default;
};

// The index, in `starts`, of the start nearest to the cell by straight-line distance between cell
// coordinates; of equally near starts the first, which is the lower number for starts in number order.
// `starts` must not be empty. Shares and the territories drawn on a map both ask this one question.
size_t nearestStart(const std::vector<MapStart> &starts, int32_t x, int32_t y);

// One share per start, in the starts' order, all empty.
std::vector<StartShare> emptyShares(const std::vector<MapStart> &starts);

// Counts the cell into the share of the start nearest to it (see nearestStart) when its weight is above
// 0. Cells of weight 0 or less belong to nobody; without starts nothing happens.
void addToShares(std::vector<StartShare> &shares, int32_t x, int32_t y, int64_t weight);

// The smallest start total divided by the largest: 1 when every start holds the same. None with fewer
// than two starts or when the largest total is 0, where the ratio says nothing.
std::optional<double> fairness(const std::vector<StartShare> &shares);

// The fairness as every output writes it: rounded to 3 decimals ("0.714"); empty where there is none.
std::string fairnessText(const std::vector<StartShare> &shares);

// A start's share of the sum of all starts' totals in whole per cent, rounded to the nearest (halves up), as
// the share labels show it; the labels of a map may so add up to 99 or 101. sum must be above 0.
int64_t sharePercent(int64_t total, int64_t sum);

} // namespace prospectra
