#pragma once
// Where the batch meets the gallery: the PNG and thumbnail of each map's picture, and the page that lists
// the maps. One call per map, one for the page.
#include <string>
#include <vector>

#include "batch/MapRecord.h"
#include "imaging/Image.h"

// To be called on the main thread before writePictureFiles runs on others: Qt loads its picture format
// plugins on first use, and plugins first loaded by a thread that has ended crash the process's end.
void prepareGalleryFiles();

// Writes the picture, as its TGA file holds it (channels already whole bytes), as a PNG the right way up
// and as a thumbnail; on success sets the thumbnail's size in map. Each file replaces its target only
// once whole. False when either could not be written.
bool writePictureFiles(const Image &picture, const std::string &folder, MapRecord &map);

// The gallery page "index.html" in folder, listing the surveyed maps of the list. False when it could not
// be written.
bool writeGalleryPage(const std::string &folder, const std::vector<MapRecord> &maps);
