#pragma once
// A pixel of the console program: three 32-bit floats stored blue, green, red, nominally 0 to 255.
struct Colour {
    float blue = 0.0f;
    float green = 0.0f;
    float red = 0.0f;
};

// Named so that the channel order can never be mixed up at a call site.
inline constexpr Colour rgb(float red, float green, float blue) { return Colour{blue, green, red}; }
