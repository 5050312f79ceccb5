#pragma once
// The marker colours the console program takes by name (`-c red`), and so the colours in which the survey
// kinds are drawn wherever they are drawn.
#include <array>
#include <optional>
#include <string_view>

#include "imaging/Colour.h"

namespace prospectra {

struct NamedColour {
    std::string_view name;
    Colour colour;
};

inline constexpr std::array<NamedColour, 7> kMarkerColours{{
    {"red", rgb(255, 0, 0)},
    {"green", rgb(0, 255, 0)},
    {"blue", rgb(0, 0, 255)},
    {"yellow", rgb(255, 255, 0)},
    {"cyan", rgb(0, 255, 255)},
    {"magenta", rgb(255, 0, 255)},
    {"white", rgb(255, 255, 255)},
}};

// The colour of that name, exactly as written (no other case); none for a name the console does not know.
constexpr std::optional<Colour> markerColourNamed(std::string_view name) {
    for (const NamedColour &named : kMarkerColours)
        if (named.name == name)
            return named.colour;
    return std::nullopt;
}

} // namespace prospectra
