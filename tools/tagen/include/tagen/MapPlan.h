#ifndef TAGEN_MAPPLAN_H
#define TAGEN_MAPPLAN_H

#include <string>

namespace prospectra {

// The world a map belongs to decides its trees and decorations, as the game's world types do.
enum class World { Green, Arctic, Desert, Tropical };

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
};

} // namespace prospectra

#endif
