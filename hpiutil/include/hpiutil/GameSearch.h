// Where the game is when the registry file records no folder: the installer's "Dir" value in the system
// registry of a Wine prefix, then Steam's libraries.
#ifndef HPIUTIL_GAMESEARCH_H
#define HPIUTIL_GAMESEARCH_H

#include <cstddef>
#include <string>

namespace hpiutil {

// The first folder, in this order, that exists and holds a game archive: the one the Wine prefix's
// system.reg names ($WINEPREFIX, else ~/.wine), then steamapps/common/Total Annihilation in
// ~/.steam/steam, ~/.local/share/Steam and the libraries their libraryfolders.vdf list. The answer is a
// real path of at most maxLength bytes; empty when there is none.
std::string searchedGameDirectory(size_t maxLength);

} // namespace hpiutil

#endif
