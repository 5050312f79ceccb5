#include "terrain/LandReach.h"

#include <algorithm>
#include <array>
#include <memory>
#include <numeric>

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

Cost unpacked(uint64_t bits) { return {uint32_t(bits), uint32_t(bits >> 32)}; }

constexpr double kSqrt2 = 1.4142135623730951;

// The whole part of a cost. Every move costs at least 1, so a position reached from one of whole part k has
// a whole part above k: the positions of one whole part can be settled in any order once those of the
// parts below are, and the pass keeps one list per whole part instead of a heap. No cost with a diagonal
// move lies within a double's rounding of a whole number (√2 is badly approximable), so the double's
// whole part is the cost's own.
uint64_t wholePart(Cost cost) { return uint64_t(double(cost.straight) + double(cost.diagonal) * kSqrt2); }

// A position's state keeps its start's index in the low bits and, once its cost is final, this bit: one byte
// a position for both, which keeps the pass's memory within what a map of 1,280 x 1,280 cells can spare.
// A position nobody reached yet holds kFree; one that cannot be stood on is blocked, which reads as final.
constexpr uint8_t kDone = 0x80;
constexpr uint8_t kFree = 0x7F;
constexpr uint8_t kBlocked = kDone | kFree;
constexpr size_t kMostStarts = kFree; // the indices below kFree

// A packed cost plus one move.
constexpr uint64_t kStraightMove = 1;
constexpr uint64_t kDiagonalMove = uint64_t(1) << 32;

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
    return std::move(reachOfFirst(width, height, std::vector<uint8_t>(standable), starts, {starts.size()}).front());
}

std::vector<LandReach> reachOfFirst(int32_t width, int32_t height, std::vector<uint8_t> standable,
                                    const std::vector<MapStart> &starts, std::vector<size_t> counts) {
    for (size_t &count : counts)
        count = std::min(count, starts.size());
    std::vector<size_t> steps = counts;
    std::sort(steps.begin(), steps.end());
    steps.erase(std::unique(steps.begin(), steps.end()), steps.end());

    width = std::max(width, 0);
    height = std::max(height, 0);
    const size_t positions = size_t(width) * size_t(height);
    const bool walkable = positions > 0 && standable.size() >= positions;

    // The pass works on the ground framed by a border of blocked positions, so that no move needs a test
    // for the edge: a neighbour is always an offset away.
    const size_t stride = size_t(width) + 2;
    const size_t framed = walkable ? stride * (size_t(height) + 2) : 0;
    std::vector<uint8_t> state(framed, kBlocked);
    for (size_t y = 0; walkable && y < size_t(height); ++y) {
        const uint8_t *in = standable.data() + y * size_t(width);
        uint8_t *out = state.data() + (y + 1) * stride + 1;
        for (size_t x = 0; x < size_t(width); ++x)
            out[x] = in[x] ? kFree : kBlocked;
    }
    // Framed, the positions a unit can stand on are no longer needed: a map's peak memory is the sum of
    // what the pass holds.
    std::vector<uint8_t>().swap(standable);
    // A position's cost is read only once it has an owner, which writes it first: the memory needs no
    // clearing.
    std::unique_ptr<uint64_t[]> costs(new uint64_t[framed]);
    uint64_t *const cost = costs.get();
    // A move adds 1 or √2 < 2 to the whole part: three lists, used in turn, hold every part in reach.
    std::array<std::vector<uint32_t>, 3> lists;
    StartGroups groups(starts.size());
    std::vector<bool> reaches(starts.size(), false);

    const ptrdiff_t row = ptrdiff_t(stride);
    const std::array<ptrdiff_t, 4> straight = {1, -1, row, -row};
    // Each diagonal move with the two straight neighbours it passes between.
    const std::array<std::array<ptrdiff_t, 3>, 4> diagonals = {{{row + 1, 1, row},
                                                               {-row + 1, 1, -row},
                                                               {row - 1, -1, row},
                                                               {-row - 1, -1, -row}}};
    uint8_t *const owners = state.data();
    // Offers a position the cost `through` from start `owner`; lists it when that is lower than the cost it
    // holds. An equal cost from a lower start changes only the owner: the entry already listed serves.
    const auto offer = [&](size_t next, uint64_t through, uint8_t owner, std::vector<uint32_t> &list) {
        const uint8_t held = owners[next];
        if (held & kDone)
            return;
        if (held != kFree) {
            const uint64_t there = cost[next];
            if (there == through) {
                if (owner < held)
                    owners[next] = owner;
                return;
            }
            if (!shorter(unpacked(through), unpacked(there)))
                return;
        }
        cost[next] = through;
        owners[next] = owner;
        list.push_back(uint32_t(next));
    };

    // The territories of the first N starts grow into those of more starts: a start added later takes a
    // position only where it is strictly nearer than every start before it (a tie is the earlier start's),
    // and then every position on its cheapest walk there is strictly nearer to it too. So each step walks
    // only what its new starts take, from the costs the steps before left.
    std::vector<std::vector<uint8_t>> territories;
    size_t seeded = 0;
    for (const size_t step : steps) {
        if (seeded > 0)
            for (uint8_t &s : state)
                s = s == kBlocked ? s : uint8_t(s & ~kDone);
        for (; seeded < step; ++seeded) {
            const MapStart &start = starts[seeded];
            if (!walkable || seeded >= kMostStarts || start.x < 0 || start.y < 0 || start.x >= width ||
                start.y >= height)
                continue;
            const size_t at = (size_t(start.y) + 1) * stride + size_t(start.x) + 1;
            if (state[at] == kBlocked)
                continue;
            reaches[seeded] = true;
            if (state[at] != kFree && cost[at] == 0) {
                // Two starts on one position: the lower number holds it, and each reaches the other.
                groups.join(seeded, state[at]);
                continue;
            }
            state[at] = uint8_t(seeded);
            cost[at] = 0;
            lists[0].push_back(uint32_t(at));
        }
        for (uint64_t part = 0; !(lists[0].empty() && lists[1].empty() && lists[2].empty()); ++part) {
            std::vector<uint32_t> &list = lists[part % 3];
            for (size_t i = 0; i < list.size(); ++i) {
                const size_t at = list[i];
                // A position listed again at a lower cost, or twice, is settled at its first visit.
                if (owners[at] & kDone)
                    continue;
                const uint8_t owner = owners[at];
                owners[at] |= kDone;
                const uint64_t here = cost[at];
                // The four moves of each kind cost the same, and so go to the same list.
                const uint64_t straightCost = here + kStraightMove, diagonalCost = here + kDiagonalMove;
                std::vector<uint32_t> &straightList = lists[wholePart(unpacked(straightCost)) % 3];
                std::vector<uint32_t> &diagonalList = lists[wholePart(unpacked(diagonalCost)) % 3];
                for (const ptrdiff_t move : straight)
                    offer(size_t(ptrdiff_t(at) + move), straightCost, owner, straightList);
                for (const std::array<ptrdiff_t, 3> &diagonal : diagonals)
                    if (owners[size_t(ptrdiff_t(at) + diagonal[1])] != kBlocked &&
                        owners[size_t(ptrdiff_t(at) + diagonal[2])] != kBlocked)
                        offer(size_t(ptrdiff_t(at) + diagonal[0]), diagonalCost, owner, diagonalList);
            }
            list.clear();
        }
        // The costs are done with after the last step: their memory makes room for its territory.
        if (step == steps.back())
            costs.reset();
        // Copied row by row into memory not filled first, then marked: the owner, or nobody.
        std::vector<uint8_t> &territory = territories.emplace_back();
        territory.reserve(positions);
        for (size_t y = 0; walkable && y < size_t(height); ++y) {
            const uint8_t *in = state.data() + (y + 1) * stride + 1;
            territory.insert(territory.end(), in, in + width);
        }
        for (uint8_t &owner : territory)
            owner = (owner & ~kDone) == kFree ? kNoStart : uint8_t(owner & ~kDone);
        territory.resize(positions, kNoStart);
    }

    // Every territory is joined to its start by the cheapest walks inside it, so the starts that reach one
    // another are those whose territories touch: a move between two of them joins their groups. Which
    // starts reach which does not depend on who else takes part, so the last step answers for all.
    if (!territories.empty()) {
        const uint8_t *owner = territories.back().data();
        const auto join = [&](size_t a, size_t b) {
            if (owner[a] != owner[b] && owner[b] != kNoStart)
                groups.join(owner[a], owner[b]);
        };
        const size_t w = size_t(width);
        for (size_t y = 0; y < size_t(height); ++y)
            for (size_t x = 0; x < w; ++x) {
                const size_t at = y * w + x;
                if (owner[at] == kNoStart)
                    continue;
                if (x + 1 < w)
                    join(at, at + 1);
                if (y + 1 < size_t(height)) {
                    join(at, at + w);
                    const size_t framedAt = (y + 1) * stride + x + 1;
                    // A diagonal move needs both positions beside it.
                    if (x + 1 < w && state[framedAt + 1] != kBlocked && state[framedAt + stride] != kBlocked)
                        join(at, at + w + 1);
                    if (x > 0 && state[framedAt - 1] != kBlocked && state[framedAt + stride] != kBlocked)
                        join(at, at + w - 1);
                }
            }
    }

    std::vector<LandReach> answers;
    for (const size_t count : counts) {
        LandReach &reach = answers.emplace_back();
        reach.width = width;
        reach.height = height;
        const size_t step = size_t(std::lower_bound(steps.begin(), steps.end(), count) - steps.begin());
        // A territory asked for once more further on is copied; its last use takes it.
        if (std::find(counts.begin() + ptrdiff_t(answers.size()), counts.end(), count) == counts.end())
            reach.owner = std::move(territories[step]);
        else
            reach.owner = territories[step];
        reach.island.assign(count, false);
        if (count >= 2)
            for (size_t i = 0; i < count; ++i) {
                bool alone = true;
                for (size_t j = 0; j < count && alone; ++j)
                    if (j != i && reaches[i] && reaches[j] && groups.find(i) == groups.find(j))
                        alone = false;
                reach.island[i] = alone;
            }
    }
    return answers;
}

LandReach reachByLand(const Ground &ground, const std::vector<MapStart> &starts) {
    std::vector<uint8_t> standable(ground.kinds.size());
    for (size_t i = 0; i < standable.size(); ++i)
        standable[i] = ground.kinds[i] == CellKind::Land;
    return reachByLand(ground.width, ground.height, standable, starts);
}

} // namespace prospectra
