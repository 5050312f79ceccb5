#pragma once
// A map's ".ota" text, the definition-file text beside its ".tnt": the facts its first [GlobalHeader]
// tells a player, and the start positions of its first schema.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prospectra {

// Each fact as the file writes it, blanks inside kept; MapFactTable.h names its keys and how each is shown.
// A field the header lacks, or leaves empty, stays missing: nothing is made up for it.
struct MapFacts {
    std::optional<std::string> name;            // missionname
    std::optional<std::string> description;     // missiondescription
    std::optional<std::string> planet;          // planet
    std::optional<std::string> players;         // numplayers, e.g. "2, 4"
    std::optional<std::string> size;            // size, e.g. "32 x 23"
    std::optional<std::string> tidalStrength;   // tidalstrength
    std::optional<std::string> solarStrength;   // solarstrength
    std::optional<std::string> minWind;         // minwindspeed
    std::optional<std::string> maxWind;         // maxwindspeed
    std::optional<std::string> gravity;         // gravity
    std::optional<std::string> lavaWorld;       // lavaworld
    std::optional<std::string> waterDoesDamage; // waterdoesdamage
    std::optional<std::string> waterDamage;     // waterdamage
    std::optional<std::string> maxUnits;        // maxunits

    bool operator==(const MapFacts &) const = default;
};

struct MapStart {
    int number = 0; // 1 to 10, as in StartPos1 ... StartPos10
    int32_t x = 0;  // in map cells
    int32_t y = 0;

    bool operator==(const MapStart &) const = default;
};

// The facts of the text's first [GlobalHeader]; all missing when the text is no definition-file text or
// has no such section.
MapFacts readMapFacts(std::string_view ota);

// The start positions of the "[Schema 0]" section's [specials] whose specialwhat is StartPos1 ...
// StartPos10, by number (the first of a number counts). XPos and ZPos are in pixels, 16 to a cell. Empty
// when the text is no definition-file text, has no such section, or any start position lies off a map of
// width x height cells: a file that does not fit the map says nothing reliable about it.
std::vector<MapStart> readStartPositions(std::string_view ota, int32_t width, int32_t height);

} // namespace prospectra
