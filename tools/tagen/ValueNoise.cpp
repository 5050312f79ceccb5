/*
 * Computes repeatable noise from a seed and a position: hashed values at whole-number lattice
 * points are blended smoothly, and finer, weaker layers can be summed on top.
 */
#include "tagen/ValueNoise.h"

#include "tagen/Random.h"

#include <cmath>

using namespace prospectra;

namespace prospectra {

namespace {
double smooth(double t) { return t * t * (3.0 - 2.0 * t); }
}

double ValueNoise::lattice(int64_t ix, int64_t iy) const
{
    const uint64_t h = mix64(m_seed ^ mix64(uint64_t(ix) * 0x8CB92BA72F3D8DD7ull + uint64_t(iy)));
    // Keeps the top 53 bits, which a double holds exactly, and scales them to 0 up to but not
    // including 1.
    return double(h >> 11) * (1.0 / 9007199254740992.0);
}

double ValueNoise::at(double x, double y) const
{
    // Floor, unlike a cast, rounds down below zero: -0.3 lies in cell -1 at 0.7.
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = int64_t(fx);
    const auto iy = int64_t(fy);
    const double tx = smooth(x - fx);
    const double ty = smooth(y - fy);
    const double top = lattice(ix, iy) + (lattice(ix + 1, iy) - lattice(ix, iy)) * tx;
    const double bottom = lattice(ix, iy + 1) + (lattice(ix + 1, iy + 1) - lattice(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
}

double ValueNoise::fractal(double x, double y, double scale, int octaves) const
{
    double sum = 0.0;
    double weight = 1.0;
    double total = 0.0;
    double step = 1.0 / scale;
    for (int o = 0; o < octaves; ++o) {
        // Each octave is shifted so that lattice points of different octaves do not line up.
        sum += weight * at(x * step + 17.0 * o, y * step - 31.0 * o);
        total += weight;
        weight *= 0.5;
        step *= 2.0;
    }
    // Dividing by the summed weights keeps the range of a single layer; octaves must be at least
    // 1.
    return sum / total;
}

} // namespace prospectra
