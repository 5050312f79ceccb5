#ifndef TAGEN_INSTALLATION_H
#define TAGEN_INSTALLATION_H

#include "tagen/FeatureCatalogue.h"
#include "tagen/FeaturePlacer.h"
#include "tagen/MapPlan.h"
#include "tagen/OtaWriter.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace prospectra {

struct InstallOptions {
    std::filesystem::path folder; // the game directory to create; must be absent or empty
    uint64_t seed = 1;
    bool small = false; // a few 64 x 64 maps, for tests
};

// A map as written, with its features, so that tests can tell what a survey must find.
struct InstalledMap {
    MapPlan plan;
    int width = 0;
    int height = 0;
    FeatureLayout features;
    bool shadowed = false; // a loose file of the same name is found first
    OtaFacts facts;        // as its .ota states them
    std::vector<FeaturePlacer::Point> starts; // the start positions of its .ota, in cells, StartPos1 first
};

struct Installation {
    std::vector<InstalledMap> maps;
    // The definitions in the order the console program loads them (the ignored archive left out).
    std::vector<FeatureDefinition> definitions;
};

// The maps of the demo installation (the small set for tests).
std::vector<MapPlan> demoMaps(bool small);

// The installation's gamedata\moveinfo.tdf, laid out as the game's: a small walker, a heavy tracked unit
// and a hovercraft, each line ended by `lineEnd`.
std::string demoMoveInfo(const std::string &lineEnd);

// What the .ota of a demo map states about it; each map has facts of its own.
OtaFacts demoFacts(const MapPlan &plan);

// Writes a complete game installation: archives of every kind, feature definitions, maps and loose maps.
// The same options give byte-identical files. Throws std::runtime_error on failure.
Installation generateInstallation(const InstallOptions &options);

} // namespace prospectra

#endif
