/*
 * Groups weighted cells that lie close together into spots, and measures distances between
 * positions and starts. groupSpots sorts the cells, joins neighbours through a vector of parent
 * indices, then reduces each group to its total and weighted centre. The two distance functions
 * share no state with it.
 */
#include "terrain/Spots.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace prospectra {

namespace {

// Points visited cells at their grandparents while climbing, which keeps later climbs short and is
// why parent is not const.
size_t root(std::vector<size_t> &parent, size_t i) {
    while (parent[i] != i)
        i = parent[i] = parent[parent[i]];
    return i;
}

} // namespace

std::vector<Spot> groupSpots(const std::vector<WeightedCell> &input) {
    std::vector<WeightedCell> cells;
    for (const WeightedCell &cell : input)
        if (cell.weight > 0)
            cells.push_back(cell);
    std::stable_sort(cells.begin(), cells.end(), [](const WeightedCell &a, const WeightedCell &b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    // Only cells that carry weight are kept, a few hundred to a few thousand on a real map, so they are
    // joined by looking each one's earlier neighbours up in the sorted list: the cells of one row lie
    // together, ordered by x. The relation is symmetric, so looking back is enough.
    std::vector<size_t> parent(cells.size());
    std::iota(parent.begin(), parent.end(), size_t(0));
    const auto byPosition = [](const WeightedCell &cell, std::pair<int64_t, int64_t> yx) {
        return std::pair<int64_t, int64_t>(cell.y, cell.x) < yx;
    };
    // Cells join when they are at most 2 apart in both x and y, and chains count: on one row x =
    // 0, 2 and 4 form one spot. The search stops short of i, so a cell never meets itself.
    for (size_t i = 0; i < cells.size(); ++i)
        for (int64_t dy = -2; dy <= 0; ++dy) {
            const int64_t y = int64_t(cells[i].y) + dy;
            auto near = std::lower_bound(cells.begin(), cells.begin() + ptrdiff_t(i),
                                         std::pair<int64_t, int64_t>(y, int64_t(cells[i].x) - 2), byPosition);
            for (; near != cells.begin() + ptrdiff_t(i) && near->y == y && near->x <= int64_t(cells[i].x) + 2; ++near)
                parent[root(parent, size_t(near - cells.begin()))] = root(parent, i);
        }

    std::vector<Spot> spots;
    constexpr size_t kNone = SIZE_MAX;
    std::vector<size_t> spotOf(cells.size(), kNone); // per root cell
    std::vector<double> sumX, sumY;
    for (size_t i = 0; i < cells.size(); ++i) {
        size_t &s = spotOf[root(parent, i)];
        if (s == kNone) {
            s = spots.size();
            spots.emplace_back();
            sumX.push_back(0);
            sumY.push_back(0);
        }
        spots[s].total += cells[i].weight;
        spots[s].cells += 1;
        sumX[s] += double(cells[i].weight) * cells[i].x;
        sumY[s] += double(cells[i].weight) * cells[i].y;
    }
    // Weights 1 at x = 10 and 3 at x = 12 give (10 + 36) / 4 = 11.5. Dropping cells without
    // positive weight at the top keeps a group of zeros from reaching this division.
    for (size_t s = 0; s < spots.size(); ++s) {
        spots[s].x = sumX[s] / double(spots[s].total);
        spots[s].y = sumY[s] / double(spots[s].total);
    }
    return spots;
}

// Compares squared distances, which sort as the real ones do. A tie goes to the lower index. An
// empty list also gives 0, so the caller must rule that out before indexing.
size_t nearestStartTo(const std::vector<MapStart> &starts, double x, double y) {
    size_t best = 0;
    double bestDistance = 0;
    for (size_t i = 0; i < starts.size(); ++i) {
        const double dx = x - starts[i].x, dy = y - starts[i].y;
        const double distance = dx * dx + dy * dy;
        if (i == 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

std::vector<double> nearestSpotDistances(const MapStart &start, const std::vector<Spot> &spots, size_t count) {
    std::vector<double> distances;
    distances.reserve(spots.size());
    for (const Spot &spot : spots)
        distances.push_back(std::hypot(spot.x - start.x, spot.y - start.y));
    std::sort(distances.begin(), distances.end());
    // Without the min, a count above the number of spots would pad the list with distances of 0.
    distances.resize(std::min(count, distances.size()));
    return distances;
}

} // namespace prospectra
