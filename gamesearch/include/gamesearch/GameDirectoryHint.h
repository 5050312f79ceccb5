// Why there is no usable game directory, told to the person whose map could not be opened.
#ifndef GAMESEARCH_GAMEDIRECTORYHINT_H
#define GAMESEARCH_GAMEDIRECTORYHINT_H

#include <cstddef>
#include <string>

namespace prospectra {

// One line starting with "No game directory": the recorded folder, where it is recorded and what is wrong
// with it; or, when none is recorded and none found, where the search looked and what it could not use.
// Then how to set it. Empty when the game directory is a folder that can be read; a found folder counts
// only when its real path fits in maxLength bytes, as for gameDirectory.
std::string gameDirectoryHint(size_t maxLength);

} // namespace prospectra

#endif
