#pragma once
// The files the batch writes for its maps: each map's file names, its PNG and thumbnail, and the gallery
// page that lists them, all made by the gallery page library, as the front-end's export makes them.
#include <string>
#include <vector>

#include "batch/BatchRun.h"
#include "batch/MapRecord.h"
#include "imaging/Image.h"

namespace prospectra {

// The files of map number `number` (from 1) while numbers up to `highest` are in use, e.g.
// "0007-Lava_Run.tga", "0007-Lava_Run.png" and "0007-Lava_Run-small.png": the number has four digits
// until more are needed, so that a map keeps its names from run to run.
void setMapFileNames(MapRecord &map, int highest);

// Writes the picture, as its TGA file holds it (channels already whole bytes), as the map's PNG the right
// way up and its thumbnail. False when either could not be written.
bool writePictureFiles(const Image &picture, const std::string &folder, const MapRecord &map, int highest);

// The gallery page "index.html" in folder, listing the surveyed maps of the list; replaces the page there
// only once whole. False when it could not be written.
bool writeGalleryPage(const std::string &folder, const std::vector<MapRecord> &maps, int highest,
                      const std::vector<BatchSurvey> &surveys,
                      const std::vector<std::pair<std::string, std::vector<std::string>>> &notes = {});

} // namespace prospectra
