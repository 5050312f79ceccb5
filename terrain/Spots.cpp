#include "terrain/Spots.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

namespace prospectra {

namespace {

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
    // Only cells that carry weight are kept, a few hundred on a real map, so a table of them by position
    // costs less than a grid of the map's size.
    const auto key = [](int64_t x, int64_t y) { return (y << 32) ^ (x & 0xFFFFFFFF); };
    std::unordered_map<int64_t, size_t> at;
    at.reserve(cells.size());
    for (size_t i = 0; i < cells.size(); ++i)
        at.emplace(key(cells[i].x, cells[i].y), i); // a cell given twice joins its first
    std::vector<size_t> parent(cells.size());
    std::iota(parent.begin(), parent.end(), size_t(0));
    for (size_t i = 0; i < cells.size(); ++i)
        for (int64_t dy = -2; dy <= 2; ++dy)
            for (int64_t dx = -2; dx <= 2; ++dx) {
                const auto found = at.find(key(cells[i].x + dx, cells[i].y + dy));
                if (found != at.end())
                    parent[root(parent, found->second)] = root(parent, i);
            }

    std::vector<Spot> spots;
    std::unordered_map<size_t, size_t> spotOf;
    std::vector<double> sumX, sumY;
    for (size_t i = 0; i < cells.size(); ++i) {
        const size_t r = root(parent, i);
        auto [it, added] = spotOf.emplace(r, spots.size());
        if (added) {
            spots.emplace_back();
            sumX.push_back(0);
            sumY.push_back(0);
        }
        const size_t s = it->second;
        spots[s].total += cells[i].weight;
        spots[s].cells += 1;
        sumX[s] += double(cells[i].weight) * cells[i].x;
        sumY[s] += double(cells[i].weight) * cells[i].y;
    }
    for (size_t s = 0; s < spots.size(); ++s) {
        spots[s].x = sumX[s] / double(spots[s].total);
        spots[s].y = sumY[s] / double(spots[s].total);
    }
    return spots;
}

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
    distances.resize(std::min(count, distances.size()));
    return distances;
}

} // namespace prospectra
