// The game directory as recorded in the registry file that stands in for the Windows registry.
#ifndef GAMESEARCH_RECORDEDGAMEDIRECTORY_H
#define GAMESEARCH_RECORDEDGAMEDIRECTORY_H

#include <string>

namespace prospectra {

// The "Dir" value of the game's uninstall key, without trailing separators; empty when none.
std::string recordedGameDirectory();

} // namespace prospectra

#endif
