#pragma once
// Spots: the cells of a survey that carry weight, grouped as one extractor could cover them. Two such
// cells are in one spot when neither their x nor their y differ by more than 2 (a 3 x 3 footprint can
// cover both); the grouping is transitive.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "maps/OtaFile.h"

namespace prospectra {

struct WeightedCell {
    int32_t x = 0;
    int32_t y = 0;
    int64_t weight = 0;
};

struct Spot {
    double x = 0; // the weighted mean of its cells' positions, in cells
    double y = 0;
    int64_t total = 0; // the sum of its cells' weights
    int64_t cells = 0;
};

// The spots of the cells of weight above 0 (others are left out), in the order of their first cell row by
// row. Spots of weights that sum to 0 or less cannot arise, as every cell counted carries weight.
std::vector<Spot> groupSpots(const std::vector<WeightedCell> &cells);

// The index, in `starts`, of the start nearest to the point by straight-line distance, of equal ones the
// first. `starts` must not be empty.
size_t nearestStartTo(const std::vector<MapStart> &starts, double x, double y);

// The straight-line distances from the start to its nearest `count` spots, whoever's territory they lie in,
// nearest first; fewer when the map has fewer spots.
std::vector<double> nearestSpotDistances(const MapStart &start, const std::vector<Spot> &spots, size_t count = 3);

} // namespace prospectra
