#ifndef TAGEN_TNTWRITER_H
#define TAGEN_TNTWRITER_H

#include "tagen/FeaturePlacer.h"
#include "tagen/HeightField.h"
#include "tagen/TileSet.h"

#include <cstdint>
#include <vector>

namespace tagen {

// Lays out a map file: header, tile map, cell attributes, tile graphics, feature name table and a small
// preview picture, in the order the game's maps use.
std::vector<uint8_t> writeTnt(const HeightField &terrain, const FeatureLayout &features, uint64_t tileSeed);

} // namespace tagen

#endif
