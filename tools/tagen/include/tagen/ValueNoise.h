#ifndef TAGEN_VALUENOISE_H
#define TAGEN_VALUENOISE_H

#include <cstdint>

namespace prospectra {

// Smooth lattice noise for hills, coasts and forests. Only +, -, * and / on doubles, so the result does
// not depend on the maths library's version.
class ValueNoise {
public:
    explicit ValueNoise(uint64_t seed) : m_seed(seed) {}

    // 0 .. 1, one lattice cell per unit of x and y.
    double at(double x, double y) const;
    // Octaves of at(), each twice as fine and half as strong; 0 .. 1. scale is the size of the coarsest
    // lattice cell.
    double fractal(double x, double y, double scale, int octaves) const;

private:
    double lattice(int64_t ix, int64_t iy) const;
    uint64_t m_seed;
};

} // namespace prospectra

#endif
