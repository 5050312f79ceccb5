// Why there is no usable game directory, told to the person whose map could not be opened.
#ifndef HPIUTIL_GAMEDIRECTORYHINT_H
#define HPIUTIL_GAMEDIRECTORYHINT_H

#include <string>

namespace hpiutil {

// One line starting with "No game directory": the recorded folder, where it is recorded and what is wrong
// with it; or, when none is recorded and none found, where the search looked and what it could not use.
// Then how to set it. Empty when the game directory is a folder that can be read.
std::string gameDirectoryHint();

} // namespace hpiutil

#endif
