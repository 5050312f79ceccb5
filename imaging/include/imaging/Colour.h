#pragma once
// A pixel of the console program: three 32-bit floats stored blue, green, red, nominally 0 to 255.
#include <cmath>

namespace prospectra {

struct Colour {
    float blue = 0.0f;
    float green = 0.0f;
    float red = 0.0f;
};

// Named so that the channel order can never be mixed up at a call site.
inline constexpr Colour rgb(float red, float green, float blue) { return Colour{blue, green, red}; }

// The pictures' own notion of "the same colour" (key colours, marked pixels): red and green compare as whole
// numbers truncated toward zero, blue compares exactly. The asymmetry is deliberate; stored pictures rely on it.
inline bool sameColour(const Colour &a, const Colour &b) {
    return std::trunc(a.red) == std::trunc(b.red) && std::trunc(a.green) == std::trunc(b.green) &&
           a.blue == b.blue;
}

} // namespace prospectra
