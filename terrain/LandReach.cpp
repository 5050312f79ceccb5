#include "terrain/LandReach.h"

#include <algorithm>
#include <numeric>
#include <array>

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

uint64_t packed(Cost cost) { return uint64_t(cost.straight) | uint64_t(cost.diagonal) << 32; }
Cost unpacked(uint64_t bits) { return {uint32_t(bits), uint32_t(bits >> 32)}; }

// A listed position with its coordinates, which the pass would otherwise divide out of it at every visit.
struct Listed {
    uint32_t at;
    int32_t x, y;
};

constexpr double kSqrt2 = 1.4142135623730951;

// The whole part of a cost. Every move costs at least 1, so a position reached from one of whole part k has
// a whole part above k: the positions of one whole part can be settled in any order once those of the
// parts below are, and the pass keeps one list per whole part instead of a heap. No cost with a diagonal
// move lies within a double's rounding of a whole number (√2 is badly approximable), so the double's
// whole part is the cost's own.
uint64_t wholePart(Cost cost) { return uint64_t(double(cost.straight) + double(cost.diagonal) * kSqrt2); }

// A position's owner keeps its start's index in the low bits and, once its cost is final, this bit: one byte
// a position for both, which keeps the pass's memory within what a map of 1,280 x 1,280 cells can spare.
constexpr uint8_t kDone = 0x80;
bool finished(uint8_t owner) { return owner != kNoStart && (owner & kDone); }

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
    ReachScratch scratch;
    return reachByLand(width, height, standable, starts, scratch);
}

LandReach reachByLand(int32_t width, int32_t height, const std::vector<uint8_t> &standable,
                      const std::vector<MapStart> &starts, ReachScratch &scratch) {
    LandReach reach;
    reach.width = std::max(width, 0);
    reach.height = std::max(height, 0);
    const size_t positions = size_t(reach.width) * size_t(reach.height);
    reach.owner.assign(positions, kNoStart);
    reach.island.assign(starts.size(), false);
    if (positions == 0 || standable.size() < positions)
        return reach;

    // A position's cost is read only once it has an owner, which writes it first: left as the last pass
    // left it, the memory needs no clearing.
    if (scratch.costs.size() < positions)
        scratch.costs.resize(positions);
    uint64_t *const cost = scratch.costs.data();
    // A move adds 1 or √2 < 2 to the whole part: three lists, used in turn, hold every part in reach.
    std::array<std::vector<Listed>, 3> lists;
    StartGroups groups(starts.size());
    std::vector<bool> reaches(starts.size(), false);

    const size_t sources = std::min<size_t>(starts.size(), kDone - 1);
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
        cost[at] = 0;
        lists[0].push_back({uint32_t(at), start.x, start.y});
    }

    static constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
    static constexpr int kDy[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    for (uint64_t part = 0; !(lists[0].empty() && lists[1].empty() && lists[2].empty()); ++part) {
        std::vector<Listed> &list = lists[part % 3];
        for (size_t i = 0; i < list.size(); ++i) {
            const Listed listed = list[i];
            const size_t at = listed.at;
            // A position listed again at a lower cost, or twice, is settled at its first visit.
            if (finished(reach.owner[at]))
                continue;
            reach.owner[at] |= kDone;
            const Cost here = unpacked(cost[at]);
            const int32_t x = listed.x, y = listed.y;
            const uint8_t owner = reach.owner[at] & ~kDone;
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
                if (finished(reach.owner[next])) {
                    // Every move between two reached positions is seen once, from the later of the two: it
                    // joins their starts' groups.
                    groups.join(owner, reach.owner[next] & ~kDone);
                    continue;
                }
                const Cost through{here.straight + (diagonal ? 0u : 1u), here.diagonal + (diagonal ? 1u : 0u)};
                const uint8_t held = reach.owner[next];
                const Cost there = held == kNoStart ? Cost{} : unpacked(cost[next]);
                if (held == kNoStart || shorter(through, there) || (sameCost(through, there) && owner < held)) {
                    const bool better = held == kNoStart || !sameCost(through, there);
                    cost[next] = packed(through);
                    reach.owner[next] = owner;
                    // An equal cost with a lower start changes only the owner; the entry already listed serves.
                    if (better)
                        lists[wholePart(through) % 3].push_back({uint32_t(next), nx, ny});
                }
            }
        }
        list.clear();
    }
    for (uint8_t &owner : reach.owner)
        if (owner != kNoStart)
            owner &= ~kDone;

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
