/*
 * Places the registry file under XDG_CONFIG_HOME, or under .config in HOME when that is unset or
 * empty.
 */
#include "base/RegistryFile.h"

#include <cstdlib>

namespace prospectra {

std::string registryFilePath()
{
    const char *config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config)
        return std::string(config) + "/prospectra/registry.ini";
    const char *home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config/prospectra/registry.ini";
}

} // namespace prospectra
