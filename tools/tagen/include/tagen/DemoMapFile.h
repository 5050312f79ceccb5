#ifndef TAGEN_DEMOMAPFILE_H
#define TAGEN_DEMOMAPFILE_H

#include "tagen/FeaturePlacer.h"
#include "tagen/HeightField.h"
#include "tagen/TileSet.h"

#include <cstdint>
#include <vector>

namespace prospectra {

// The map file of a landscape: tiles picked for its heights, its features, and a small preview picture.
std::vector<uint8_t> writeTnt(const HeightField &terrain, const FeatureLayout &features, uint64_t tileSeed);

} // namespace prospectra

#endif
