#include "tagen/HeightField.h"

#include "tagen/ValueNoise.h"

#include <algorithm>

using namespace prospectra;

namespace prospectra {

HeightField::HeightField(const MapPlan &plan, Random random)
    : m_width(plan.width), m_height(plan.height), m_raw(size_t(plan.width) * size_t(plan.height)),
      m_cells(m_raw.size())
{
    shapeHills(random.next());
    raisePlateaus(random, plan.plateaus);
    floodToSea(plan.water);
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

} // namespace prospectra
