#ifndef TAGEN_MAPPLAN_H
#define TAGEN_MAPPLAN_H

#include <string>

namespace prospectra {

// The world a map belongs to decides its trees and decorations, as the game's world types do.
enum class World { Green, Arctic, Desert, Tropical };

// A shape of the ground that a map is made around, beyond its hills and plateaus: what the figures of the
// land (reach by land, islands, movement classes) have to show on the demo.
enum class Landform {
    Natural, // hills, plateaus and a sea as the noise makes them
    Channel, // a sea channel from the north edge to the south edge through the middle
    Islands, // two islands, west and east, in an open sea
    Escarpment, // a one-cell step up from west to east, a cliff a unit that climbs little cannot take
};

// One map to make: its name, size in cells, landscape and where it is stored.
struct MapPlan {
    std::string name;
    int width = 0;      // cells, even
    int height = 0;     // cells, even
    World world = World::Green;
    double water = 0.3; // share of the map under the sea
    int plateaus = 2;
    int starts = 2;     // start areas, each with its metal deposits
    std::string container; // archive file name, or "maps" for a loose file
    Landform landform = Landform::Natural;
};

} // namespace prospectra

#endif
