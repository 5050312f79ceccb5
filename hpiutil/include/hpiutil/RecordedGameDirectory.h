// The game directory as recorded in the registry file that stands in for the Windows registry.
#ifndef HPIUTIL_REGISTRY_H
#define HPIUTIL_REGISTRY_H

#include <string>

namespace hpiutil {

// The "Dir" value of the game's uninstall key, without trailing separators; empty when none.
std::string recordedGameDirectory();

} // namespace hpiutil

#endif
