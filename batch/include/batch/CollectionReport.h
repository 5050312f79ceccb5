#pragma once
// What a keeper of a map collection asks of it beyond each map: the same map in several places, and the
// collection's loose ends. Both are parts of maps.json.
#include <string>
#include <utility>
#include <vector>

#include "batch/MapRecord.h"

namespace prospectra {

// How many versions a map's copies hold: copies with the same identity are one version, and a copy that
// could not be read counts as a version of its own, as nothing says it is the same.
int versionCount(const MapRecord &map);

// {"sameName":[…],"sameContent":[…]}:
// - sameName: per map found more than once under its name, in map order, {"name":…,"versions":N,
//   "copies":[{"archive":…,"loaded":B,"identity":…,"width":…,"height":…,"starts":…},…]} ("starts" null
//   without a .ota), the copy the game
//   loads first, then the others in the game's search order; figures a copy cannot give are null.
// - sameContent: per .tnt found under two names or more, in the order the maps first show it,
//   {"tnt":…,"maps":[{"name":…,"archive":…},…]}, every copy of that content.
std::string duplicatesJson(const std::vector<MapRecord> &maps);

// {"archivesWithoutMapsOrDefinitions":[…],"unreadableArchives":[…],"mapsWithoutOta":[…],
// "mapsWithoutStarts":[…]}: archive and map names; a map without a readable .ota, and a surveyed map whose
// .ota gives no start position.
std::string collectionReportJson(const std::vector<MapRecord> &maps,
                                 const std::vector<std::pair<std::string, std::string>> &unreadableArchives,
                                 const std::vector<std::string> &idleArchives);

// The same for a page, as lines of text under their headings, in this order: the maps in several archives,
// the contents under several names, and the report's four lists; a heading without lines is left out.
using NoteLines = std::pair<std::string, std::vector<std::string>>;
std::vector<NoteLines> collectionNotes(const std::vector<MapRecord> &maps,
                                       const std::vector<std::pair<std::string, std::string>> &unreadableArchives,
                                       const std::vector<std::string> &idleArchives);

// One line per copy of the map, the one the game loads first: "a.ufo (loaded): 32 x 32 cells, 2 starts,
// 1a2b3c4d5e6f"; what a copy cannot give is left out.
std::vector<std::string> copyLines(const MapRecord &map);

} // namespace prospectra
