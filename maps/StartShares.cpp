/*
 * Divides weighted cells among a map's start positions and rates how even the division is.
 * emptyShares makes one zeroed share per start, addToShares credits a cell to its nearest start,
 * and fairness then compares the smallest total with the largest.
 */
#include "maps/StartShares.h"

#include <algorithm>
#include <cstdio>

namespace prospectra {

std::vector<StartShare> emptyShares(const std::vector<MapStart> &starts) {
    std::vector<StartShare> shares;
    shares.reserve(starts.size());
    for (const MapStart &start : starts)
        shares.push_back({start, 0, 0});
    return shares;
}

namespace {

// Squared distances in whole numbers: exact, so that ties are ties.
template <class StartAt>
size_t nearestOf(size_t count, int32_t x, int32_t y, StartAt startAt) {
    size_t nearest = 0;
    int64_t best = -1;
    for (size_t i = 0; i < count; ++i) {
        const MapStart &start = startAt(i);
        const int64_t dx = int64_t(start.x) - x;
        const int64_t dy = int64_t(start.y) - y;
        const int64_t d = dx * dx + dy * dy;
        // Only a strictly smaller distance replaces the best, so a tie goes to the earlier start.
        // With a count of 0 the result is 0, which is no valid index, so callers have to rule out
        // an empty list.
        if (best < 0 || d < best) {
            best = d;
            nearest = i;
        }
    }
    return nearest;
}

} // namespace

size_t nearestStart(const std::vector<MapStart> &starts, int32_t x, int32_t y) {
    return nearestOf(starts.size(), x, y, [&](size_t i) -> const MapStart & { return starts[i]; });
}

void addToShares(std::vector<StartShare> &shares, int32_t x, int32_t y, int64_t weight) {
    if (weight <= 0 || shares.empty())
        return;
    const size_t nearest = nearestOf(shares.size(), x, y, [&](size_t i) -> const MapStart & { return shares[i].start; });
    ++shares[nearest].cells;
    shares[nearest].total += weight;
}

std::optional<double> fairness(const std::vector<StartShare> &shares) {
    if (shares.size() < 2)
        return std::nullopt;
    const auto [smallest, largest] = std::minmax_element(
        shares.begin(), shares.end(), [](const StartShare &a, const StartShare &b) { return a.total < b.total; });
    // Without this, totals that are all zero would divide 0 by 0.
    if (largest->total == 0)
        return std::nullopt;
    return double(smallest->total) / double(largest->total);
}

std::string fairnessText(const std::vector<StartShare> &shares) {
    const std::optional<double> ratio = fairness(shares);
    if (!ratio)
        return {};
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", *ratio);
    return text;
}

int64_t sharePercent(int64_t total, int64_t sum) {
    // Rounds to the nearest whole percent without floating point: 2 of 3 gives (400 + 3) / 6 = 67.
    // The sum must not be zero.
    return (200 * total + sum) / (2 * sum);
}

} // namespace prospectra
