#ifndef TAGEN_HEIGHTFIELD_H
#define TAGEN_HEIGHTFIELD_H

#include "tagen/MapPlan.h"
#include "tagen/Random.h"

#include <cstdint>
#include <vector>

namespace prospectra {

// Ground height (0 .. 255) of every cell of a map, row by row.
class HeightField {
public:
    static constexpr int seaLevel = 64;
    // The escarpment's step: more than a heavy unit climbs from one cell to the next, less than a walker.
    static constexpr int escarpmentStep = 26;

    HeightField(const MapPlan &plan, Random random);

    int width() const { return m_width; }
    int height() const { return m_height; }
    uint8_t at(int x, int y) const { return m_cells[size_t(y) * size_t(m_width) + size_t(x)]; }
    bool isLand(int x, int y) const { return at(x, y) > seaLevel + 4; }

private:
    void shapeHills(uint64_t seed);
    void raisePlateaus(Random &random, int count);
    void floodToSea(double waterShare);
    void shapeLandform(Landform landform);
    void cutChannel();
    void leaveIslands();
    void raiseEscarpment();
    uint8_t &cell(int x, int y) { return m_cells[size_t(y) * size_t(m_width) + size_t(x)]; }

    int m_width;
    int m_height;
    std::vector<double> m_raw;
    std::vector<uint8_t> m_cells;
};

} // namespace prospectra

#endif
