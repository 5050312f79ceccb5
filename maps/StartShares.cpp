#include "maps/StartShares.h"

#include <algorithm>

std::vector<StartShare> emptyShares(const std::vector<MapStart> &starts) {
    std::vector<StartShare> shares;
    shares.reserve(starts.size());
    for (const MapStart &start : starts)
        shares.push_back({start, 0, 0});
    return shares;
}

void addToShares(std::vector<StartShare> &shares, int32_t x, int32_t y, int64_t weight) {
    if (weight <= 0 || shares.empty())
        return;
    // Squared distances in whole numbers: exact, so that ties are ties.
    size_t nearest = 0;
    int64_t best = -1;
    for (size_t i = 0; i < shares.size(); ++i) {
        const int64_t dx = int64_t(shares[i].start.x) - x;
        const int64_t dy = int64_t(shares[i].start.y) - y;
        const int64_t d = dx * dx + dy * dy;
        if (best < 0 || d < best) {
            best = d;
            nearest = i;
        }
    }
    ++shares[nearest].cells;
    shares[nearest].total += weight;
}

std::optional<double> fairness(const std::vector<StartShare> &shares) {
    if (shares.size() < 2)
        return std::nullopt;
    const auto [smallest, largest] = std::minmax_element(
        shares.begin(), shares.end(), [](const StartShare &a, const StartShare &b) { return a.total < b.total; });
    if (largest->total == 0)
        return std::nullopt;
    return double(smallest->total) / double(largest->total);
}
