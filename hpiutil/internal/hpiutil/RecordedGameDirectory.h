// The game directory as recorded in the registry file that stands in for the Windows registry.
#ifndef HPIUTIL_RECORDEDGAMEDIRECTORY_H
#define HPIUTIL_RECORDEDGAMEDIRECTORY_H

#include <string>

namespace hpiutil {

// The "Dir" value of the game's uninstall key, without trailing separators; empty when none.
std::string recordedGameDirectory();

} // namespace hpiutil

#endif
