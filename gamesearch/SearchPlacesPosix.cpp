#include "gamesearch/SearchPlaces.h"

#include <cstdlib>

namespace prospectra {

namespace {

std::string environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

} // namespace

// The Wine prefix of the environment ($WINEPREFIX, else ~/.wine), then Steam's two Linux homes.
SearchPlaces searchPlaces()
{
    SearchPlaces places;
    const std::string home = environment("HOME");
    places.winePrefix = environment("WINEPREFIX");
    if (places.winePrefix.empty() && !home.empty())
        places.winePrefix = home + "/.wine";
    if (!home.empty())
        places.steamRoots = {home + "/.steam/steam", home + "/.local/share/Steam"};
    return places;
}

std::string gameDirectoryChooser() { return "\"Change TA install Path\" in Visual Prospectra's Options menu"; }

} // namespace prospectra
