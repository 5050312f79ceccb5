#ifndef TAGEN_OTAWRITER_H
#define TAGEN_OTAWRITER_H

#include "tagen/FeaturePlacer.h"
#include "tagen/MapPlan.h"

#include <string>
#include <vector>

namespace prospectra {

// What a map maker states about a map in its description file, besides the start positions.
struct OtaFacts {
    std::string description; // after the "W x H. " that every description starts with
    std::string planet;
    int tidalStrength = 0;
    int solarStrength = 20;
    int minWindSpeed = 0;
    int maxWindSpeed = 0;
    int gravity = 112;
    bool lavaWorld = false;
    int waterDamage = 0; // 0: the sea does no damage
    int maxUnits = 250;
};

// The map's size as its description states it, in the game's units of 512 pixels (32 cells): "8 x 6".
std::string mapSizeText(const MapPlan &plan);

// The allowed numbers of players for a map of `starts` start positions: "2, 4, 6", and the odd count last.
std::string playerCounts(int starts);

// The map's .ota as the game's map editor writes it: a GlobalHeader with the map's facts around one
// network schema whose specials are the start positions StartPos1, StartPos2, ... at the centres of the
// given cells. Tab indents; lines end with `lineEnd`.
std::string writeOta(const MapPlan &plan, const OtaFacts &facts, const std::vector<FeaturePlacer::Point> &starts,
                     const std::string &lineEnd);

} // namespace prospectra

#endif
