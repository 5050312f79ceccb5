#ifndef TAGEN_RANDOM_H
#define TAGEN_RANDOM_H

#include <cstdint>

namespace prospectra {

// The SplitMix64 finaliser: a good 64-bit hash, used both for the generator and for lattice noise.
inline uint64_t mix64(uint64_t z)
{
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Our own generator, because the standard distributions give different numbers on different library
// versions, and the installation must come out byte-identical from the same seed everywhere.
class Random {
public:
    explicit Random(uint64_t seed) : m_state(seed) {}

    uint64_t next()
    {
        m_state += 0x9E3779B97F4A7C15ull;
        return mix64(m_state);
    }
    // A whole number in 0 .. n-1 (0 when n is 0).
    uint32_t below(uint32_t n) { return uint32_t(((next() >> 32) * uint64_t(n)) >> 32); }
    // A whole number in lo .. hi, both included.
    int range(int lo, int hi) { return lo + int(below(uint32_t(hi - lo + 1))); }
    // A number in [0, 1) with 53 random bits.
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    bool chance(double p) { return unit() < p; }
    // An independent stream for one part of the work, so that adding draws to one part leaves the
    // others as they were.
    Random fork(uint64_t salt) const { return Random(mix64(m_state ^ mix64(salt))); }

private:
    uint64_t m_state;
};

} // namespace prospectra

#endif
