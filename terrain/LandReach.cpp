#include "terrain/LandReach.h"

#include <algorithm>
#include <numeric>
#include <queue>

namespace prospectra {

namespace {

// A path's cost a + b√2: a straight moves, b diagonal ones.
struct Cost {
    uint32_t straight = 0;
    uint32_t diagonal = 0;
};

// a1 + b1√2 < a2 + b2√2, exactly: with d = a1 - a2 and e = b2 - b1, whether d < e√2. Paths are shorter
// than 2^32 moves, so the squares fit 64 bits.
bool shorter(Cost left, Cost right) {
    const int64_t d = int64_t(left.straight) - int64_t(right.straight);
    const int64_t e = int64_t(right.diagonal) - int64_t(left.diagonal);
    if (e >= 0)
        return d < 0 || d * d < 2 * e * e;
    return d < 0 && d * d > 2 * e * e;
}

bool sameCost(Cost left, Cost right) { return left.straight == right.straight && left.diagonal == right.diagonal; }

struct Entry {
    Cost cost;
    uint32_t position;
};

struct LaterFirst {
    bool operator()(const Entry &left, const Entry &right) const { return shorter(right.cost, left.cost); }
};

// The starts that reach one another, joined.
struct StartGroups {
    std::vector<size_t> parent;
    explicit StartGroups(size_t count) : parent(count) { std::iota(parent.begin(), parent.end(), size_t(0)); }
    size_t find(size_t i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    }
    void join(size_t a, size_t b) { parent[find(a)] = find(b); }
};

} // namespace

LandReach reachByLand(int32_t width, int32_t height, const std::vector<uint8_t> &standable,
                      const std::vector<MapStart> &starts) {
    LandReach reach;
    reach.width = std::max(width, 0);
    reach.height = std::max(height, 0);
    const size_t positions = size_t(reach.width) * size_t(reach.height);
    reach.owner.assign(positions, kNoStart);
    reach.island.assign(starts.size(), false);
    if (positions == 0 || standable.size() < positions)
        return reach;

    std::vector<Cost> cost(positions);
    std::vector<uint8_t> done(positions, 0);
    std::priority_queue<Entry, std::vector<Entry>, LaterFirst> frontier;
    StartGroups groups(starts.size());
    std::vector<bool> reaches(starts.size(), false);

    const size_t sources = std::min<size_t>(starts.size(), kNoStart - 1);
    for (size_t i = 0; i < sources; ++i) {
        const MapStart &start = starts[i];
        if (start.x < 0 || start.y < 0 || start.x >= reach.width || start.y >= reach.height)
            continue;
        const size_t at = size_t(start.y) * size_t(reach.width) + size_t(start.x);
        if (!standable[at])
            continue;
        reaches[i] = true;
        if (reach.owner[at] != kNoStart) {
            // Two starts on one position: the lower number holds it, and each reaches the other.
            groups.join(i, reach.owner[at]);
            continue;
        }
        reach.owner[at] = uint8_t(i);
        frontier.push({Cost{}, uint32_t(at)});
    }

    static constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
    static constexpr int kDy[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    while (!frontier.empty()) {
        const Entry entry = frontier.top();
        frontier.pop();
        const size_t at = entry.position;
        if (done[at] || !sameCost(entry.cost, cost[at]))
            continue;
        done[at] = 1;
        const int32_t x = int32_t(at % size_t(reach.width));
        const int32_t y = int32_t(at / size_t(reach.width));
        const uint8_t owner = reach.owner[at];
        for (int k = 0; k < 8; ++k) {
            const int32_t nx = x + kDx[k], ny = y + kDy[k];
            if (nx < 0 || ny < 0 || nx >= reach.width || ny >= reach.height)
                continue;
            const size_t next = size_t(ny) * size_t(reach.width) + size_t(nx);
            if (!standable[next])
                continue;
            const bool diagonal = k >= 4;
            if (diagonal && !(standable[size_t(y) * size_t(reach.width) + size_t(nx)] &&
                              standable[size_t(ny) * size_t(reach.width) + size_t(x)]))
                continue;
            if (done[next]) {
                // Every move between two reached positions is seen once, from the later of the two: it
                // joins their starts' groups.
                groups.join(owner, reach.owner[next]);
                continue;
            }
            const Cost through{entry.cost.straight + (diagonal ? 0u : 1u), entry.cost.diagonal + (diagonal ? 1u : 0u)};
            const uint8_t held = reach.owner[next];
            if (held == kNoStart || shorter(through, cost[next]) ||
                (sameCost(through, cost[next]) && owner < held)) {
                const bool better = held == kNoStart || !sameCost(through, cost[next]);
                cost[next] = through;
                reach.owner[next] = owner;
                // An equal cost with a lower start changes only the owner; the entry already queued serves.
                if (better)
                    frontier.push({through, uint32_t(next)});
            }
        }
    }

    if (starts.size() >= 2)
        for (size_t i = 0; i < starts.size(); ++i) {
            bool alone = true;
            for (size_t j = 0; j < starts.size() && alone; ++j)
                if (j != i && reaches[i] && reaches[j] && groups.find(i) == groups.find(j))
                    alone = false;
            reach.island[i] = alone;
        }
    return reach;
}

LandReach reachByLand(const Ground &ground, const std::vector<MapStart> &starts) {
    std::vector<uint8_t> standable(ground.kinds.size());
    for (size_t i = 0; i < standable.size(); ++i)
        standable[i] = ground.kinds[i] == CellKind::Land;
    return reachByLand(ground.width, ground.height, standable, starts);
}

} // namespace prospectra
