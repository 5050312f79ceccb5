/*
 * Fills a map's cells with features drawn from the catalogue for one world, and adjusts start
 * positions. place runs the steps in a fixed order, and each step proposes spots that put accepts
 * or refuses, so what comes first gets the free cells: deposits before vents, woods, rocks, wrecks
 * and decorations. The steps share one random generator, so an extra draw in one of them shifts
 * what follows. spreadStarts works apart from this, on given start areas and deposits, and draws
 * nothing at random.
 */
#include "tagen/FeaturePlacer.h"

#include "tagen/ValueNoise.h"

#include <algorithm>
#include <limits>

using namespace prospectra;

namespace prospectra {

FeaturePlacer::FeaturePlacer(const HeightField &terrain, const FeatureCatalogue &catalogue, World world, Random random)
    : m_terrain(terrain), m_catalogue(catalogue), m_world(world), m_random(random)
{
}

FeatureLayout FeaturePlacer::place(int starts)
{
    // The layout, names and deposits are cleared for a fresh run but the generator is not, so a
    // second call goes on from its state and normally gives another layout.
    m_layout = {};
    m_nameIndex.clear();
    m_layout.cells.assign(size_t(area()), FeatureLayout::empty);
    m_deposits.clear();
    m_starts = chooseStarts(starts);
    placeDeposits(m_starts);
    placeVents(starts / 2 + 1 + area() / (160 * 160));
    placeForests();
    placeRockFields();
    placeWreckLines();
    placeDecorations();
    return m_layout;
}

// Gives up after 200 tries and returns the last point, which may be sea; put refuses that. The map
// must be wider and higher than twice the margin, or the range would be reversed.
FeaturePlacer::Point FeaturePlacer::randomLand(int margin)
{
    const int w = m_terrain.width(), h = m_terrain.height();
    Point p{w / 2, h / 2};
    for (int attempt = 0; attempt < 200; ++attempt) {
        p = {m_random.range(margin, w - 1 - margin), m_random.range(margin, h - 1 - margin)};
        if (m_terrain.isLand(p.x, p.y))
            break;
    }
    return p;
}

// Start areas spread out over the land, as far apart as a few tries find.
std::vector<FeaturePlacer::Point> FeaturePlacer::chooseStarts(int count)
{
    std::vector<Point> starts;
    // A map with a shorter side of 256 cells has a margin of 32 and a spacing of 85.
    const int margin = std::min(m_terrain.width(), m_terrain.height()) / 8;
    const int spacing = std::min(m_terrain.width(), m_terrain.height()) / 3;
    for (int s = 0; s < count; ++s) {
        Point best = randomLand(margin);
        for (int attempt = 0; attempt < 40; ++attempt) {
            const Point p = randomLand(margin);
            const bool apart = std::all_of(starts.begin(), starts.end(), [&](const Point &o) {
                return (o.x - p.x) * (o.x - p.x) + (o.y - p.y) * (o.y - p.y) >= spacing * spacing;
            });
            // Kept even when it is too close, so after 40 tries the last point stands and the
            // requested number of starts is still returned.
            best = p;
            if (apart)
                break;
        }
        starts.push_back(best);
    }
    return starts;
}

void FeaturePlacer::placeDeposits(const std::vector<Point> &starts)
{
    auto cluster = [&](Point centre, int count, int reach) {
        // Refused spots count as attempts too, so a cluster in the sea or in a full area ends with
        // fewer deposits instead of looping on.
        for (int placed = 0, attempt = 0; placed < count && attempt < 60; ++attempt) {
            // The deposit, then the y offset, then the x offset: every demo map depends on this order.
            const FeatureDefinition &deposit = pick(FeatureKind::MetalDeposit);
            const int dy = m_random.range(-reach, reach);
            const Point at{centre.x + m_random.range(-reach, reach), centre.y + dy};
            if (put(at.x, at.y, deposit)) {
                m_deposits.push_back(at);
                ++placed;
            }
        }
    };
    for (const auto &s : starts)
        cluster(s, m_random.range(3, 5), 7);
    // A few richer spots away from the starts, worth fighting over.
    for (int c = 0; c < 1 + area() / (128 * 128); ++c)
        cluster(randomLand(4), m_random.range(2, 3), 2);
}

void FeaturePlacer::placeVents(int count)
{
    for (int placed = 0, attempt = 0; placed < count && attempt < 100; ++attempt) {
        const Point p = randomLand(3);
        if (put(p.x, p.y, pick(FeatureKind::SteamVent)))
            ++placed;
    }
}

void FeaturePlacer::placeForests()
{
    // Deserts have scattered cacti in small stands; other worlds have real woods.
    const bool desert = m_world == World::Desert;
    const double edge = desert ? 0.66 : 0.63;
    const double trees = desert ? 0.1 : 0.25;
    const ValueNoise woods(m_random.next());
    for (int y = 0; y < m_terrain.height(); ++y) {
        for (int x = 0; x < m_terrain.width(); ++x) {
            if (woods.fractal(x, y, 14.0, 3) < edge || m_terrain.at(x, y) > 200)
                continue;
            // One roll decides between tree, bush and nothing: outside deserts 0.20 is a tree,
            // 0.27 a bush and 0.30 leaves the cell bare. Sea cells inside the woods still use up
            // draws, since the land test comes later, in put.
            const double roll = m_random.unit();
            if (roll < trees)
                put(x, y, pick(FeatureKind::Tree));
            else if (roll < trees + 0.04)
                put(x, y, pick(FeatureKind::Bush));
        }
    }
}

void FeaturePlacer::placeRockFields()
{
    for (int field = 0; field < 1 + area() / (96 * 96); ++field) {
        const Point c = randomLand(4);
        const int radius = m_random.range(3, 7);
        for (int y = c.y - radius; y <= c.y + radius; ++y)
            for (int x = c.x - radius; x <= c.x + radius; ++x)
                if ((x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) <= radius * radius && m_random.chance(0.2))
                    put(x, y, pick(FeatureKind::Rock));
    }
}

// Wrecks lie in lines where a column of units was caught.
void FeaturePlacer::placeWreckLines()
{
    const int lines = std::min(8, 1 + area() / (128 * 128));
    for (int line = 0; line < lines; ++line) {
        const Point from = randomLand(4);
        const int length = m_random.range(10, 40);
        const int dx = m_random.range(-3, 3), dy = m_random.range(-3, 3);
        // Without a direction the wrecks would heap up around one point, so that line is dropped.
        if (dx == 0 && dy == 0)
            continue;
        for (int step = 0; step * 4 < length; ++step)
            put(from.x + dx * step + m_random.range(-1, 1), from.y + dy * step + m_random.range(-1, 1),
                pick(FeatureKind::Wreck));
    }
}

void FeaturePlacer::placeDecorations()
{
    for (int d = 0; d < 3 + area() / 600; ++d) {
        const Point p = randomLand(1);
        put(p.x, p.y, pick(FeatureKind::Decoration));
    }
}

const FeatureDefinition &FeaturePlacer::pick(FeatureKind kind)
{
    auto choices = m_catalogue.placeable(kind, m_world);
    if (choices.empty()) // every kind has definitions usable on every world; keep placement total anyway
        choices = m_catalogue.placeable(FeatureKind::Decoration, m_world);
    return *choices[m_random.below(uint32_t(choices.size()))];
}

// x and y name the footprint's cell with the lowest coordinates. All its cells are tested before
// anything is written, so a refusal leaves both cells and names untouched.
bool FeaturePlacer::put(int x, int y, const FeatureDefinition &def)
{
    const int w = m_terrain.width(), h = m_terrain.height(), size = def.footprint;
    if (x < 0 || y < 0 || x + size > w || y + size > h)
        return false;
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i)
            if (!m_terrain.isLand(x + i, y + j) ||
                m_layout.cells[size_t(y + j) * size_t(w) + size_t(x + i)] != FeatureLayout::empty)
                return false;
    // emplace keeps an existing entry, so a name has one index: its place in names, in order of
    // first placement.
    auto [it, added] = m_nameIndex.emplace(def.name, uint16_t(m_layout.names.size()));
    if (added)
        m_layout.names.push_back(def.name);
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i)
            m_layout.cells[size_t(y + j) * size_t(w) + size_t(x + i)] = FeatureLayout::covered;
    // Has to come after the covering loop, which marks this cell too. A footprint of 2 at (10, 5)
    // on a map 64 wide puts the index in cell 330 and leaves 331, 394 and 395 covered.
    m_layout.cells[size_t(y) * size_t(w) + size_t(x)] = it->second;
    return true;
}

namespace {

using Point = FeaturePlacer::Point;

long squared(Point a, Point b) { return long(a.x - b.x) * (a.x - b.x) + long(a.y - b.y) * (a.y - b.y); }

// An empty list gives the largest long, as if the nearest point were infinitely far. spreadStarts
// relies on this for the first start, and needs byMetal because without deposits no point would
// fit.
long nearest(Point p, const std::vector<Point> &others)
{
    long best = std::numeric_limits<long>::max();
    for (const Point &o : others)
        best = std::min(best, squared(p, o));
    return best;
}

} // namespace

// Returns one start per area, in the same order. Areas are settled in turn, so later ones give way
// to earlier ones, and an area stays where it is if no better place qualifies.
std::vector<Point> spreadStarts(const HeightField &terrain, const std::vector<Point> &areas,
                                const std::vector<Point> &deposits)
{
    const int w = terrain.width(), h = terrain.height(), side = std::min(w, h);
    // As far apart as the starts would be on a square grid of them filling half the map's side.
    int columns = 1;
    while (columns * columns < int(areas.size()))
        ++columns;
    // Five areas need 3 columns, so a side of 256 gives a spacing of 42.
    const long spacing = side / (2 * columns);
    const int margin = side / 8;
    const int step = std::max(1, side / 128); // a coarse search is fine for a start position
    const long metalReach = long(kStartMetalReach) * kStartMetalReach;
    // Without deposits to go by, any land will do, and an area is taken as it is.
    const auto fits = [&](Point p) { return terrain.isLand(p.x, p.y) && nearest(p, deposits) <= metalReach; };
    const bool byMetal = !deposits.empty();
    std::vector<Point> places; // where a start may be moved to
    for (int y = margin; y < h - margin; y += step)
        for (int x = margin; x < w - margin; x += step)
            if (byMetal ? fits({x, y}) : terrain.isLand(x, y))
                places.push_back({x, y});
    std::vector<Point> starts;
    for (const Point &area : areas) {
        Point chosen = area;
        // Crowding is tested first: when there are deposits, places holds just spots near metal,
        // so a move made for room also settles the metal.
        const bool crowded = !starts.empty() && nearest(area, starts) < spacing * spacing;
        if (crowded) {
            // Where the other players are farthest.
            long farthest = -1;
            for (const Point &p : places)
                if (const long d = nearest(p, starts); d > farthest) {
                    farthest = d;
                    chosen = p;
                }
        } else if (byMetal && !fits(area)) {
            // In the sea or away from the metal: the nearest place by metal that leaves the others room.
            long closest = std::numeric_limits<long>::max();
            for (const Point &p : places)
                if (nearest(p, starts) >= spacing * spacing && squared(p, area) < closest) {
                    closest = squared(p, area);
                    chosen = p;
                }
        }
        starts.push_back(chosen);
    }
    return starts;
}

} // namespace prospectra
