#include "tagen/HeightField.h"

#include "tagen/ValueNoise.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace prospectra;

namespace prospectra {

HeightField::HeightField(const MapPlan &plan, Random random)
    : m_width(plan.width), m_height(plan.height), m_raw(size_t(plan.width) * size_t(plan.height)),
      m_cells(m_raw.size())
{
    shapeHills(random.next());
    raisePlateaus(random, plan.plateaus);
    floodToSea(plan.water);
    shapeLandform(plan.landform);
}

void HeightField::shapeHills(uint64_t seed)
{
    const ValueNoise noise(seed);
    // Coarse hills scale with the map, but never beyond a size that a player would call a hill.
    const double scale = std::clamp(std::min(m_width, m_height) / 3.0, 16.0, 96.0);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            m_raw[size_t(y) * size_t(m_width) + size_t(x)] = noise.fractal(x, y, scale, 5);
}

// Plateaus: nearly flat tops with steep, ragged edges, as map makers draw them.
void HeightField::raisePlateaus(Random &random, int count)
{
    const ValueNoise ragged(random.next());
    for (int p = 0; p < count; ++p) {
        const int cx = random.range(0, m_width - 1);
        const int cy = random.range(0, m_height - 1);
        const double radius = std::max(6.0, std::min(m_width, m_height) * (0.05 + 0.08 * random.unit()));
        const double top = 0.72 + 0.15 * random.unit();
        const int reach = int(radius * 1.3) + 4;
        for (int y = std::max(0, cy - reach); y < std::min(m_height, cy + reach); ++y) {
            for (int x = std::max(0, cx - reach); x < std::min(m_width, cx + reach); ++x) {
                const double dx = x - cx, dy = y - cy;
                const double edge = radius * (0.7 + 0.6 * ragged.at(x * 4.0 / radius, y * 4.0 / radius));
                const double d2 = dx * dx + dy * dy;
                const double outer = (edge + 3) * (edge + 3);
                if (d2 > outer)
                    continue;
                double &h = m_raw[size_t(y) * size_t(m_width) + size_t(x)];
                // Linear ramp over the last three cells; the top keeps a little of the hills below it.
                const double inside = d2 <= edge * edge ? 1.0 : 1.0 - (d2 - edge * edge) / (outer - edge * edge);
                const double flat = top + 0.15 * (h - 0.5);
                h = std::max(h, h + (flat - h) * inside);
            }
        }
    }
}

// Sets the sea so that the planned share of cells lies below it, then maps everything to 0 .. 255.
void HeightField::floodToSea(double waterShare)
{
    std::vector<double> sorted = m_raw;
    const size_t at = std::min(sorted.size() - 1, size_t(waterShare * double(sorted.size())));
    std::nth_element(sorted.begin(), sorted.begin() + long(at), sorted.end());
    const double shore = sorted[at];
    const double low = *std::min_element(m_raw.begin(), m_raw.end());
    const double high = *std::max_element(m_raw.begin(), m_raw.end());
    for (size_t i = 0; i < m_raw.size(); ++i) {
        const double v = m_raw[i];
        double h;
        if (v < shore)
            h = shore > low ? seaLevel * (v - low) / (shore - low) : seaLevel;
        else
            h = high > shore ? seaLevel + (255.0 - seaLevel) * (v - shore) / (high - shore) : seaLevel;
        m_cells[i] = uint8_t(std::clamp(h, 0.0, 255.0));
    }
}

void HeightField::shapeLandform(Landform landform)
{
    switch (landform) {
    case Landform::Natural:
        break;
    case Landform::Channel:
        cutChannel();
        break;
    case Landform::Islands:
        leaveIslands();
        break;
    case Landform::Escarpment:
        raiseEscarpment();
        break;
    }
}

// A winding sea, deepest in its middle and wide enough that no diagonal step of a unit crosses it.
void HeightField::cutChannel()
{
    const int half = std::max(3, m_width / 48);
    for (int y = 0; y < m_height; ++y) {
        const double bend = std::sin(2 * std::numbers::pi * 1.5 * y / m_height);
        const int centre = m_width / 2 + int(std::lround(m_width / 12.0 * bend));
        for (int x = std::max(0, centre - half); x <= std::min(m_width - 1, centre + half); ++x) {
            const int depth = 8 + 24 * (half - std::abs(x - centre)) / half;
            cell(x, y) = uint8_t(std::min<int>(cell(x, y), seaLevel - depth));
        }
    }
}

// Two round islands whose shores stay apart, so that what starts on one cannot walk to the other.
void HeightField::leaveIslands()
{
    const double radius = std::min(m_width, m_height) * 0.22;
    const double centres[2][2] = {{m_width / 4.0, m_height / 2.0}, {m_width * 3 / 4.0, m_height / 2.0}};
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            bool onIsland = false;
            for (const auto &c : centres)
                onIsland = onIsland || std::hypot(x - c[0], y - c[1]) <= radius;
            cell(x, y) = onIsland ? uint8_t(std::max<int>(cell(x, y), seaLevel + 8))
                                  : uint8_t(std::min<int>(cell(x, y), seaLevel - 8));
        }
    }
}

// The ground east of a winding line stands one step higher. The land is pressed together first, so that
// the step keeps its full height up to the highest hill.
void HeightField::raiseEscarpment()
{
    for (int y = 0; y < m_height; ++y) {
        const double bend = std::sin(2 * std::numbers::pi * y / m_height);
        const int line = m_width / 2 + int(std::lround(m_width / 10.0 * bend));
        for (int x = 0; x < m_width; ++x) {
            int h = cell(x, y);
            if (h >= seaLevel)
                h = seaLevel + (h - seaLevel) * (255 - escarpmentStep - seaLevel) / (255 - seaLevel);
            if (x >= line)
                h += escarpmentStep;
            cell(x, y) = uint8_t(h);
        }
    }
}

} // namespace prospectra
