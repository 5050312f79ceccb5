#pragma once
// Where the search looks on this system: on Windows the values the game's installer and Steam leave in the
// registry, elsewhere the Wine prefix and the Linux Steam folders of the environment.
#include <string>
#include <vector>

namespace prospectra {

// A folder that a registry value names, and the value in words ("the registry value ...").
struct RegistryFolder {
    std::string place;
    std::string folder; // empty: the value is missing or empty
};

struct SearchPlaces {
    std::vector<RegistryFolder> registryFolders; // in the order looked at
    std::string winePrefix;                      // empty: none
    std::vector<std::string> steamRoots;         // Steam's folders, each with steamapps/ in it
};

SearchPlaces searchPlaces();

// Where a person picks the game directory in a window of ours on this system, in words; empty where no
// front-end runs (on Windows, for now), so that the hint names only the registry file.
std::string gameDirectoryChooser();

} // namespace prospectra
