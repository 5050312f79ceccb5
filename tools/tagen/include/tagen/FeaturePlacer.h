#ifndef TAGEN_FEATUREPLACER_H
#define TAGEN_FEATUREPLACER_H

#include "tagen/FeatureCatalogue.h"
#include "tagen/HeightField.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace prospectra {

// The features of one map as the map file stores them.
struct FeatureLayout {
    static constexpr uint16_t empty = 0xFFFF;
    static constexpr uint16_t covered = 0xFFFC; // under a larger feature whose own cell names it

    std::vector<std::string> names; // the feature name table: each type used, once
    std::vector<uint16_t> cells;    // per cell: index into names, or one of the numbers above
};

// Places features as a map maker would: metal deposits clustered near the start areas, steam vents,
// forests, rock fields, lines of wrecks and a few decorations.
class FeaturePlacer {
public:
    FeaturePlacer(const HeightField &terrain, const FeatureCatalogue &catalogue, World world, Random random);

    struct Point {
        int x, y;
    };

    FeatureLayout place(int starts);
    // The centres of the start areas of the last placement, in cells, in the order they were chosen.
    const std::vector<Point> &startAreas() const { return m_starts; }
    // The cells of the metal deposits of the last placement.
    const std::vector<Point> &deposits() const { return m_deposits; }

private:
    std::vector<Point> chooseStarts(int count);
    void placeDeposits(const std::vector<Point> &starts);
    void placeVents(int count);
    void placeForests();
    void placeRockFields();
    void placeWreckLines();
    void placeDecorations();
    Point randomLand(int margin);
    const FeatureDefinition &pick(FeatureKind kind);
    bool put(int x, int y, const FeatureDefinition &def);
    int area() const { return m_terrain.width() * m_terrain.height(); }

    const HeightField &m_terrain;
    const FeatureCatalogue &m_catalogue;
    World m_world;
    Random m_random;
    FeatureLayout m_layout;
    std::vector<Point> m_starts;
    std::vector<Point> m_deposits;
    std::map<std::string, uint16_t> m_nameIndex;
};

// A start position is on land with a metal deposit at most this many cells away, so that every player has
// metal to begin with.
constexpr int kStartMetalReach = 8;

// Start positions that players can share a map from: the start areas as given, except that one closer to an
// earlier one than the spacing moves to the place farthest from the earlier ones. The spacing is the map's
// shorter side over twice the columns of the smallest square grid that holds the starts. The placer settles
// for close start areas when a few tries find none apart, which leaves two players side by side on a large
// map. With deposits, a place is a land cell within kStartMetalReach of one, and an area that is none (the
// placer's last try may fall in the sea, where no deposit goes) moves to the nearest place that keeps the
// spacing; without, a place is any land cell. Draws no random numbers, so the map itself stays as placed.
std::vector<FeaturePlacer::Point> spreadStarts(const HeightField &terrain, const std::vector<FeaturePlacer::Point> &areas,
                                               const std::vector<FeaturePlacer::Point> &deposits = {});

} // namespace prospectra

#endif
